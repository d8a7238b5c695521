// The office module's main window: the office switch and what it leaves
// (the status bar, the office's record, the cash year, the enabling of the
// groups and the document item), every key of the table answering, the task
// panel walked by Ctrl+Tab, the template grids' column sets, and the plugin.
#include "OtoFixture.h"

#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/OtoMenu.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "testing/ModuleTests.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <memory>

namespace {

// The keys whose windows later office work builds: they say so.
const QStringList kLaterKeys = {
    "Toplu_Tahsilat_İşlemleri", "Kasa_İşlemleri",
    "Otomatik_Dönem_Başı_Kayıtları_(Kasa_-_Cari)",
    "Kasa_Yıl_Devri"};

// Gives each test a main window of its own, built on the office that OtoFixture prepares. A test
// drives the office switch through choose() and then reads the window and the shared office state
// (firm record, cash year, date limits), so the order of the choose() calls inside a test matters.
class OtoModuleWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the main window is built on what it prepares.
        OtoFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be asked for here. w_ then stays null and GoogleTest does not run the test body.
        if (HasFatalFailure() || IsSkipped())
            return;
        w_ = std::make_unique<FrmOto_Ana>();
    }
    void TearDown() override
    {
        // The window goes before the base tear-down, so it is never alive while the fixture's
        // office is being taken away.
        w_.reset();
        OtoFixture::TearDown();
    }
    // The office and year chosen through the switch, the boxes it showed.
    QStringList choose(int year, const QString &name = office())
    {
        // The answer is laid down before the switch is called, because gMukSecim returns only
        // after the choice has been made.
        listChooses(year, name);
        // The script has to live across the call: it answers the boxes and keeps their texts. An
        // empty result therefore means that the switch raised no warning.
        MdlWQForm::ScriptedMsgBox box;
        (void)OtoMukellef::gMukSecim(w_.get());
        QStringList shown;
        for (const auto &c : box.calls())
            shown << c.content;
        return shown;
    }
    std::unique_ptr<FrmOto_Ana> w_;
};

// Follows the cash rule through its whole cycle: a year that is allowed, the next year blocked
// with one warning, and the same year allowed again once "kasa.oto" holds the last day of 2024.
TEST_P(OtoModuleWindow, TheChosenOfficeReachesTheStatusBarAndTheCashYearRulesTheMenu)
{
    // 2024 is the cash year itself, so no box may come.
    EXPECT_TRUE(choose(2024).isEmpty());
    EXPECT_EQ(w_->statusCaption(), office() + QStringLiteral(" [2024]"));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Soyadı (Ünvanı)")).toString(), office());
    EXPECT_EQ(OtoRun::kasaYili(), 2024);
    // The last permitted date is the end of the chosen year: 2024 gives 31.12.2024, compared as a
    // day number.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(2024, 12, 31))));
    // Each key is asked on the menu and on the task panel, since the two could be enabled apart
    // from each other.
    for (const char *key : {"Vergi_Takip", "Aylık_Ödeme_Planı", "Fatura_/_Makbuz", "Kasa_İşlemleri"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(w_->menuEnabled(QString::fromUtf8(key)));
        EXPECT_TRUE(w_->panelEnabled(QString::fromUtf8(key)));
    }
    EXPECT_EQ(w_->menuCaption(QStringLiteral("Fatura_/_Makbuz")), QStringLiteral("Makbuz İşlemleri"));
    EXPECT_EQ(w_->panelCaption(QStringLiteral("Fatura_/_Makbuz")), QStringLiteral("Makbuz İşlemleri"));
    w_->show();
    QApplication::processEvents();
    saveScreenshot(w_.get(), QStringLiteral("FrmOto_Ana"));

    // 2025 before the cash carry-over: the warning, "Genel" and "Raporlar" greyed.
    const QStringList shown = choose(2025);
    // Fatal on purpose: front() on an empty list is not allowed, so the test stops here when no
    // warning came.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front(), QStringLiteral("'2025' yılına 'Makbuz/Fatura', para ile ilgili herhangi bir işlem yapılamaz!"
                                            "\r\nÖncelikle 'Kasa Devri' yapılmalı..."));
    // These keys are checked on three routes, menu, panel and shortcut. A route forgotten by the
    // enabling code would still let money be booked in the blocked year.
    for (const char *key : {"Vergi_Takip", "Toplu_Tahsilat_İşlemleri", "Fatura_/_Makbuz", "Vergi_Takip_Raporları",
                            "Noter_Form_Dökümü"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(w_->menuEnabled(QString::fromUtf8(key)));
        EXPECT_FALSE(w_->panelEnabled(QString::fromUtf8(key)));
        EXPECT_FALSE(w_->keyEnabled(QString::fromUtf8(key))) << "its shortcut does nothing either";
    }
    // The panel groups are greyed as a whole, besides their items. The report group's key is
    // "Rapor", although its caption reads differently.
    EXPECT_FALSE(w_->CtlPanel1->groupEnabled(QStringLiteral("Genel")));
    EXPECT_FALSE(w_->CtlPanel1->groupEnabled(QStringLiteral("Rapor")));
    // The cash items have to stay usable in the blocked year, or the user could not do the
    // carry-over that lifts the block.
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("Kasa_İşlemleri"))) << "the cash carry-over starts from there";
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("Kasa_Yıl_Devri")));
    QApplication::processEvents();
    saveScreenshot(w_.get(), QStringLiteral("FrmOto_Ana-kasaDevri"));
    w_->hide();

    // The carry-over written: the same year is allowed again.
    ASSERT_TRUE(MdlQuxorGenel::FileSaveLngNumber(officeDir() + QStringLiteral("kasa.oto"),
                                                 qint32(qx::dayNumber(QDate(2024, 12, 31)))));
    // The window stands on 2025 at this point, and choosing the same year again would not read
    // "kasa.oto". Going through 2024 first makes the next choice a real change of year, which
    // picks up the new day.
    EXPECT_TRUE(choose(2024).isEmpty());
    EXPECT_TRUE(choose(2025).isEmpty());
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("Vergi_Takip")));
}

// Changes the ledger number in the office's own record and checks that the document item's caption
// and enabling follow it, on the menu and the panel alike.
TEST_P(OtoModuleWindow, TheOfficesLedgerNamesTheDocumentItem)
{
    // Only 5 and 3 give a usable document item, for receipts and for invoices. With 0 and 2 the
    // item keeps its neutral caption and is greyed.
    const struct {
        int integration;
        const char *caption;
        bool enabled;
    } cases[] = {{5, "Makbuz İşlemleri", true}, {3, "Fatura İşlemleri", true}, {0, "Fatura / Makbuz", false},
                 {2, "Fatura / Makbuz", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.integration);
        // The number is written before the switch, because the office's record is read while the
        // office is chosen. The detour through the other office makes each round a full change of
        // office.
        yearExec(office(), 2024, QStringLiteral("UPDATE Mukellef SET Entegrasyon = ?"), {c.integration});
        (void)choose(2024, other());
        (void)choose(2024);
        EXPECT_EQ(w_->menuCaption(QStringLiteral("Fatura_/_Makbuz")), QString::fromUtf8(c.caption));
        EXPECT_EQ(w_->panelCaption(QStringLiteral("Fatura_/_Makbuz")), QString::fromUtf8(c.caption));
        EXPECT_EQ(w_->menuEnabled(QStringLiteral("Fatura_/_Makbuz")), c.enabled);
        EXPECT_EQ(w_->panelEnabled(QStringLiteral("Fatura_/_Makbuz")), c.enabled);
        // A key outside the document item stays enabled in all four cases, so the ledger number
        // must not grey more than its own item.
        EXPECT_TRUE(w_->menuEnabled(QStringLiteral("Vergi_Takip")));
    }
}

// Separates what a repeated choice refreshes from what only a real change refreshes. The steps
// build on one another: the same counter file and the same "kasa.oto" are carried through to the
// end.
TEST_P(OtoModuleWindow, TheSameOfficeAgainKeepsItsCashDayAndCountersAnotherDropsThem)
{
    (void)choose(2024);
    // The counter file is named after the year. It can be empty, because the test asks only
    // whether it still exists.
    const QString inc = officeDir() + QStringLiteral("2024MKB.inc");
    QFile f(inc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A day in 2022 would make the cash year 2023 if it were read. The year still being 2024
    // further down proves that the file was left alone.
    ASSERT_TRUE(MdlQuxorGenel::FileSaveLngNumber(officeDir() + QStringLiteral("kasa.oto"),
                                                 qint32(qx::dayNumber(QDate(2022, 12, 31)))));
    // The same office and year: the enabling runs, "kasa.oto" is not read again.
    yearExec(office(), 2024, QStringLiteral("UPDATE Mukellef SET Entegrasyon = 3"));
    // Starts as true, so that the false expected below can only have been written by the call.
    bool changed = true;
    EXPECT_EQ(OtoMukellef::gsMukellef_Degistir(changed, w_.get()), office() + QStringLiteral(" [2024]"));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(QFileInfo::exists(inc));
    EXPECT_EQ(OtoRun::kasaYili(), 2024);
    // The ledger number set to 3 above already shows in the caption, so the record and the
    // enabling are refreshed even though the office did not change.
    EXPECT_EQ(w_->menuCaption(QStringLiteral("Fatura_/_Makbuz")), QStringLiteral("Fatura İşlemleri"));

    // Left without a choice: the office and the working month stay, the record is read again.
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(4);
    // With the firm record emptied, the office name expected below can come only from a fresh
    // read.
    MdlQuxorGenel::setFirmValues(nullptr);
    listAnswers(QString());
    // An empty result tells the caller that nothing was chosen. The month of 4 and the 2024 year
    // file have to survive it.
    EXPECT_TRUE(OtoMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_EQ(mdlOlmazsaOlmaz::giTrhOnarAy(), 4);
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Soyadı (Ünvanı)")).toString(), office());

    // "Sonlandır": the month stays 0; "Dizin Bulunamadı": the list is not shown.
    listAnswers(QStringLiteral("Sonlandır"));
    // Also returns an empty text, but here the working month ends at 0 instead of keeping the 4
    // set above.
    EXPECT_TRUE(OtoMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_EQ(mdlOlmazsaOlmaz::giTrhOnarAy(), 0);
    listAnswers(QStringLiteral("Dizin Bulunamadı"));
    EXPECT_TRUE(OtoMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
    // None of the abandoned choices may drop the counters; that belongs to a real change.
    EXPECT_TRUE(QFileInfo::exists(inc));

    // Another year: the counters go and "kasa.oto" is read again.
    (void)choose(2025);
    EXPECT_FALSE(QFileInfo::exists(inc));
    // The stored day is the last one carried over, so the cash year is the year after it:
    // 31.12.2022 gives 2023, whatever year was chosen.
    EXPECT_EQ(OtoRun::kasaYili(), 2023);
}

// Walks the menu table itself rather than a list of its own, so a key added to the table is tested
// without a change here. A key that does nothing at all fails.
TEST_P(OtoModuleWindow, EveryKeyOpensAWindowShowsAMessageOrSaysItIsNotInThisVersion)
{
    (void)choose(2024);
    w_->show();
    QStringList later;
    for (const ModuleMenu::Item &it : OtoMenu::table().items) {
        const QString key = QString::fromUtf8(it.key);
        // The module switch leaves the module (the launcher tests it).
        if (key.startsWith(QLatin1String("MDL_")))
            continue;
        SCOPED_TRACE(key.toStdString());
        QStringList texts;
        // The key runs inside the helper, which reports how many answers it saw. The texts are
        // copied out within the lambda, because both scripts end with it.
        const int answers = quxor::testing::keyAnswers(w_.get(), [&] {
            // Two scripts are needed, since messages reach the user through two separate channels
            // and a key may use either one.
            MdlWQForm::ScriptedMsgBox box;
            box.answer(7);  // the new year's question is answered No
            qx::ScriptedMessages messages;
            messages.answer(qx::ResNo);
            w_->menuClick(key);
            for (const auto &c : box.calls())
                texts << c.content;
            for (const auto &m : messages.shown())
                texts << m.text;
        });
        // A window or a message is enough; a silent key would give 0 + 0.
        EXPECT_GT(answers + texts.size(), 0);
        if (texts.join(u' ').contains(QStringLiteral("bu sürümde bulunmuyor")))
            later << key;
        // No key of this loop may raise the quit flag.
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    }
    // The lists are compared in order, so kLaterKeys has to follow the order of the menu table. A
    // key that gets its own window has to leave that list.
    EXPECT_EQ(later, kLaterKeys);
}

// The task panel's items clicked and the shortcut keys pressed reach the same
// keys: each shows what its menu item shows (here: not in this version).
TEST_P(OtoModuleWindow, ThePanelAndTheShortcutsReachEveryKeyTheMenuHas)
{
    (void)choose(2024);
    w_->show();
    // The clicks and keys below go through Qt's event delivery, and shortcuts need an active
    // window, so the window is exposed and activated first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    w_->activateWindow();
    QApplication::setActiveWindow(w_.get());
    // The counters show at the end that the loop really clicked and pressed; without them a
    // missing panel item would pass unnoticed.
    int panel = 0, keys = 0;
    for (const ModuleMenu::Item &it : OtoMenu::table().items) {
        const QString key = QString::fromUtf8(it.key);
        if (!kLaterKeys.contains(key))
            continue;
        SCOPED_TRACE(key.toStdString());
        if (QWidget *item = w_->panelWidget(key)) {
            // A new script for each click, so that a count of 1 belongs to this click alone.
            MdlWQForm::ScriptedMsgBox box;
            item->window()->activateWindow();
            QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            ASSERT_EQ(box.count(), 1) << "a click on its panel item";
            EXPECT_TRUE(box.calls().front().content.contains(QStringLiteral("bu sürümde bulunmuyor")));
            ++panel;
        }
        // Null and an empty text both mean that the key has no shortcut; null is ruled out before
        // the pointer is read.
        if (it.shortcut && *it.shortcut) {
            MdlWQForm::ScriptedMsgBox box;
            const QKeySequence seq(QString::fromUtf8(it.shortcut));
            QTest::keySequence(w_.get(), seq);
            ASSERT_EQ(box.count(), 1) << "its shortcut " << it.shortcut;
            EXPECT_TRUE(box.calls().front().content.contains(QStringLiteral("bu sürümde bulunmuyor")));
            ++keys;
        }
    }
    EXPECT_EQ(panel, kLaterKeys.size()) << "every later key has its panel item";
    // Of the four later keys only two carry a shortcut, so two presses are expected.
    EXPECT_EQ(keys, 2) << "Ctrl+T, Ctrl+K";
}

// Needs the year 2025, because the greyed groups are what the cursor has to step over.
TEST_P(OtoModuleWindow, CtrlTabWalksTheUsablePanelItemsAndReturnRunsOne)
{
    (void)choose(2025);  // "Genel" and "Raporlar" greyed
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    w_->activateWindow();
    QStringList seen;
    // Four steps are enough to leave one group and enter the next, so the skipping of greyed
    // groups is covered.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(w_.get(), Qt::Key_Tab, Qt::ControlModifier);
        seen << w_->panelCursor();
    }
    EXPECT_EQ(seen, (QStringList{"Cari_Hareketler", "Kasa_İşlemleri", "Cari_Hareket_Tahakkukları", "Vergi_Daireleri"}));
    // The selection moves with the cursor: the last item has it and the first has lost it.
    EXPECT_TRUE(w_->panelSelected(QStringLiteral("Vergi_Daireleri")));
    EXPECT_FALSE(w_->panelSelected(QStringLiteral("Cari_Hareketler")));
    // Qt reports Shift+Tab as Key_Backtab, so the backward step is sent that way. It returns from
    // the fourth item to the third.
    QTest::keyClick(w_.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w_->panelCursor(), QStringLiteral("Cari_Hareket_Tahakkukları"));
    QStringList windows;
    (void)quxor::testing::keyAnswers(w_.get(), [&] { QTest::keyClick(w_.get(), Qt::Key_Return); }, &windows);
    // Return runs the item under the cursor, which is the third one after the step back.
    EXPECT_EQ(windows, QStringList{QStringLiteral("FrmOtoRapor")}) << "the accruals outside the cash in the report window";
}

// Checks the column templates the main window holds for the other windows' grids: that each named
// grid has columns, and that the value lists and captions are the expected ones.
TEST_P(OtoModuleWindow, TheTemplateGridsCarryTheirColumnsAndTheCommonValueLists)
{
    for (const QString &name : OtoGrid::adlar()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(w_->sablon(name).isEmpty());
    }
    const QList<OtoGrid::Kolon> types = w_->sablon(QStringLiteral("GridVergiTurleri"));
    const OtoGrid::Kolon *period = OtoGrid::kolon(types, QStringLiteral("Dönemi"));
    // A column that is not found gives null, so the pointer is checked before its list is read.
    ASSERT_NE(period, nullptr);
    // A value list holds pairs of stored value and shown text, parted by "|". A stored 1 is shown
    // as "1 - 01-Yıllık (Bir Önceki Yıl)".
    EXPECT_TRUE(period->liste.startsWith(QStringLiteral("1=1 - 01-Yıllık (Bir Önceki Yıl)|2=2 - 02-Yıllık (Bu Yıll)")))
        << period->liste.toStdString();
    const OtoGrid::Kolon *kind = OtoGrid::kolon(types, QStringLiteral("Tipi"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->liste.contains(QStringLiteral("3=3 - 03-Tahsilat"))) << kind->liste.toStdString();
    const OtoGrid::Kolon *integration = OtoGrid::kolon(types, QStringLiteral("Entegrasyon"));
    ASSERT_NE(integration, nullptr);
    // The list starts with 6, 3 and 1, so its own order counts and not the order of the numbers.
    EXPECT_TRUE(integration->liste.startsWith(QStringLiteral("6=Aylık Prim ve Hizmet Belgesi|3=Geçici Vergi|1=KDV1"))) << integration->liste.toStdString();
    const OtoGrid::Kolon *due = OtoGrid::kolon(types, QStringLiteral("Ödeme Son Günü"));
    ASSERT_NE(due, nullptr);
    // 100 is no day of the month: it stands behind 29 and is shown as the month's last day.
    EXPECT_TRUE(due->liste.endsWith(QStringLiteral("29=29|100=Ayın Son Günü")));
    const QList<OtoGrid::Kolon> clients = w_->sablon(QStringLiteral("GridMukellef"));
    const OtoGrid::Kolon *link = OtoGrid::kolon(clients, QStringLiteral("Entegrasyon"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->baslik, QStringLiteral("Bağlantılı Modül"));
    // The same numbers steer the document item of the main window: 3 and 5 enable it, 0 and 2 grey
    // it. This "Entegrasyon" has another list than the column of that name in the tax types grid.
    EXPECT_EQ(link->liste, QStringLiteral("0=Yok|2=İşletme|3=Genel Muhasebe|5=S. M. Defteri"));
    EXPECT_EQ(OtoGrid::kolon(clients, QStringLiteral("MUH Data Kaynağı"))->baslik, QStringLiteral("Bağlantılı Firma"));
    EXPECT_EQ(OtoGrid::kolon(clients, QStringLiteral("TC Kimlik No"))->etiket, QStringLiteral("TCKimlik"));
}

// A TEST_P body runs only when its suite is instantiated, which this line does for the database
// engines.
QUXOR_ENGINE_SUITE(OtoModuleWindow);

// A plain test without the fixture: the plugin has to load and describe itself with no office and
// no database prepared.
TEST(OtoModulePlugin, LoadsWithItsMetadata)
{
    QPluginLoader loader(QStringLiteral(QUXOR_OTO_PLUGIN));
    // Qt reads the metadata without loading the library and puts the plugin's own JSON under
    // "MetaData".
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(meta.value(QStringLiteral("Name")).toString(), QStringLiteral("Muhasebe Ofis Otomasyonu"));
    EXPECT_EQ(meta.value(QStringLiteral("ProgId")).toString(), QStringLiteral("QUXOR_Oto.CLSQUXOR_Oto"));
    EXPECT_EQ(meta.value(QStringLiteral("ModuleKind")).toInt(), 6);
    // instance() is what really loads the library. It gives null on failure and the cast passes
    // that on, so the loader's error text is printed with the assertion.
    auto *entry = qobject_cast<quxor::ModuleEntry *>(loader.instance());
    ASSERT_NE(entry, nullptr) << loader.errorString().toStdString();
    EXPECT_FALSE(entry->offersTaxpayerLink());
}

}  // namespace
