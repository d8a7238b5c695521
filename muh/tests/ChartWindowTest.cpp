/*
 * Tests the chart of accounts window through its grids, menu actions and keys: what it lists, how
 * it edits and checks accounts, and its use as a picker. The fixture's helpers open the window,
 * send it keys and turn its grids into short texts, so that a whole list or balance can be
 * compared in one line. Dialogs are replaced by handlers or worked by a DialogScript, and
 * questions take their answers from messages, all set up before the action that needs them.
 * Several of these hooks and settings belong to the process and not to a window, so a test that
 * changes them has to put them back.
 */
#include "BookFixture.h"

#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MuhDb.h"
#include "muh/MuhMenu.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/clsMihsap.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "testing/fakes/FakeMihsapService.h"
#include "ui/dialogs/FrmMssgHstry.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QCollator>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>


using namespace MdlMuhasebe;

namespace {

// Shares the fixture's books with the dialog tests and runs once per engine. The static helpers
// keep no state; they read from or act on the window they are given.
class ChartWindow : public quxor::testing::OnEngines<BookFixture>
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // Without an opened year the engine check below has nothing to ask, so a skipped or failed
        // base SetUp ends here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(year()->engine(), GetParam());
        MuhRun::setRights(31, 1);
    }
    void TearDown() override
    {
        // The tests' card handlers capture local variables by reference. The handler is dropped
        // here so that none outlives the test whose variables it uses.
        setAccountCardHandler({});
        BookFixture::TearDown();
    }
    // Fills the window, then shows it and waits until it is active, since key() aims at whatever
    // widget has the focus.
    static void open(FrmMuhHesap &w)
    {
        w.init();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    // Sends the key to the focused widget, as a keyboard would, or to the window when nothing has
    // the focus. Pending events are then handled, so the caller sees the result.
    static void key(FrmMuhHesap &w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : static_cast<QWidget *>(&w), k, m);
        QApplication::processEvents();
    }
    // The listed codes in row order, joined by blanks. It takes the stored values, so indentation
    // never shows here; rows are counted from 1.
    static QString codes(const FrmMuhHesap &w)
    {
        QStringList out;
        GridControl *g = w.listGrid();
        for (int p = 1; p <= g->itemCount(); ++p)
            out << g->value(p, g->columns().item(QStringLiteral("Hesap Kodu"))).toString();
        return out.join(QLatin1Char(' '));
    }
    static QString shown(const FrmMuhHesap &w, const QString &code, const char *column)
    {
        GridControl *g = w.listGrid();
        for (int p = 1; p <= g->itemCount(); ++p)
            if (g->value(p, g->columns().item(QStringLiteral("Hesap Kodu"))).toString() == code)
                return g->displayText(p, g->columns().item(QString::fromUtf8(column)));
        return QStringLiteral("<none>");
    }
    static QString styleOf(FrmMuhHesap &w, const QString &code)
    {
        if (!w.goToCode(code))
            return QStringLiteral("<none>");
        const GridFormatStyle *s = w.listGrid()->rowStyle(w.listGrid()->row());
        return s ? s->key : QString();
    }
    // Debit, credit and balance of the current account in one text, such as
    // "1.180,00/1.180,00/0,00". The balance grid has a single row of interest, row 1.
    static QString balance(const FrmMuhHesap &w)
    {
        GridControl *g = w.balanceGrid();
        QStringList out;
        for (const char *k : {"xxBorc", "xxAlacak", "xxBakiye"})
            out << g->displayText(1, g->columns().item(QString::fromUtf8(k)));
        return out.join(QLatin1Char('/'));
    }
};

TEST_P(ChartWindow, TheListShowsLevelsStylesGroupsAndTheCurrentAccountsDetails)
{
    // A main account that takes postings itself, needed for the "AnaMuavin" style that no account
    // of the fixture would get.
    account(QStringLiteral("153"), QStringLiteral("TİCARİ MALLAR"), true);
    FrmMuhHesap w;
    open(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hesap Planı İşlemleri"));
    // Codes are ordered as text, so 120.1.001 stands under 120.1 and before 120.10.
    EXPECT_EQ(codes(w), QStringLiteral("100 100.01 120 120.1 120.1.001 120.10 120.10.001 153 320 320.01 391 391.01 600 600.01"));
    EXPECT_EQ(w.currentCode(), QStringLiteral("100"));

    // One account for each case: a main group, a main account with postings, a group below a main
    // account, and an ordinary detail account without a style.
    struct Style {
        const char *code, *style;
    } styles[] = {{"100", "AnaKebir"}, {"153", "AnaMuavin"}, {"120.1", "DetayKebir"}, {"120.1.001", ""}};
    for (const Style &s : styles)
        EXPECT_EQ(styleOf(w, QString::fromUtf8(s.code)), QString::fromUtf8(s.style)) << s.code;

    // The level indentation: three blanks a level, switched by its menu key.
    EXPECT_EQ(shown(w, QStringLiteral("120.1.001"), "Hesap Kodu"), QStringLiteral("120.1.001"));
    // 120.1.001 lies two levels below its main account, so code and name move by 2 x 3 = 6 blanks,
    // while 120 itself does not move.
    w.action(QStringLiteral("Seviyelendir"))->trigger();
    EXPECT_EQ(shown(w, QStringLiteral("120.1.001"), "Hesap Kodu"), QStringLiteral("      120.1.001"));
    EXPECT_EQ(shown(w, QStringLiteral("120.1.001"), "Hesap Adı"), QStringLiteral("      AHMET YILMAZ"));
    EXPECT_EQ(shown(w, QStringLiteral("120"), "Hesap Kodu"), QStringLiteral("120"));

    // Grouped by main account: the main account's name and the count.
    GridControl *g = w.listGrid();
    g->setGroups({{g->columns().item(QStringLiteral("AnaKod"))->index(), 1}});
    QStringList captions;
    for (const auto &gi : g->groupInfo(0))
        captions << gi.caption;
    // The groups are 100, 120, 153, 320 and so on, so index 1 is 120 and index 3 is 320. The count
    // includes the main account: 120, 120.1, 120.1.001, 120.10 and 120.10.001 make five.
    EXPECT_EQ(captions.value(1), QStringLiteral("120 - ALICILAR  (5 Adet Hesap)"));
    EXPECT_EQ(captions.value(3), QStringLiteral("320 - SATICILAR  (2 Adet Hesap)"));
    saveScreenshot(&w, QStringLiteral("hesap_plani_gruplu.png"));
    // Back to the flat list, as the steps below go to accounts by their code.
    g->setGroups({});

    // The current account's balance covers its levels (120.1 never takes 120.10).
    ASSERT_TRUE(w.goToCode(QStringLiteral("120.1")));
    // The detail panes follow the current row through events, so these are handled before the
    // panes are read.
    QApplication::processEvents();
    EXPECT_EQ(w.detailCaption(), QStringLiteral("[120.1] - ALICI GRUBU 1"));
    // The invoice of 1180 against its collection of 1180. If 120.10 were counted as well, its 590
    // would show in the debit.
    EXPECT_EQ(balance(w), QStringLiteral("1.180,00/1.180,00/0,00"));
    ASSERT_TRUE(w.goToCode(QStringLiteral("120")));
    QApplication::processEvents();
    // The main account takes in both groups: 1180 + 590 = 1770 debit, less 1180 credit, leaves
    // 590.
    EXPECT_EQ(balance(w), QStringLiteral("1.770,00/1.180,00/590,00"));

    // The movements page: every line below the group, by account then month.
    QTabBar *bar = w.detailTabs()->tabBar();
    // Opens the second tab by a click on its middle; the current account is still 120.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    GridControl *h = w.movementGrid();
    ASSERT_EQ(h->itemCount(), 3);
    QStringList groups;
    for (const auto &gi : h->groupInfo(0))
        groups << gi.caption;
    EXPECT_EQ(groups, (QStringList{QStringLiteral("120.1.001  (2 Adet)"), QStringLiteral("120.10.001  (1 Adet)")}));
    // Level 1 holds the months within an account; the first is February of 120.1.001, with its
    // invoice.
    EXPECT_EQ(h->groupInfo(1).value(0).caption, QStringLiteral("02-Şubat ayı hareketleri  (1 Adet)"));
    // Three month groups exist: February and March for 120.1.001, April for 120.10.001. Only level
    // 1 is counted, as the account groups above them may be open.
    int collapsed = 0;
    for (int i = 0; i < h->groupHeaders().size(); ++i)
        if (h->groupHeaders().at(i).level == 1)
            collapsed += h->groupExpanded(i) ? 0 : 1;
    EXPECT_EQ(collapsed, 3) << "the month groups start collapsed";
    saveScreenshot(&w, QStringLiteral("hesap_plani.png"));
}

TEST_P(ChartWindow, AddUpdateDeleteAndNameCaseThroughTheirKeys)
{
    FrmMuhHesap w;
    open(w);
    ASSERT_TRUE(w.goToCode(QStringLiteral("120.1.001")));
    AccountCardRequest seen;
    // Stands in for the account card: it keeps the request for the checks, fills in what a user
    // would type and returns true, as for OK.
    setAccountCardHandler([&](AccountCardRequest &r) {
        seen = r;
        r.code = QStringLiteral("120.1.002");
        r.name = QStringLiteral("AYŞE KAYA");
        return true;
    });
    key(w, Qt::Key_Y, Qt::ControlModifier);
    // The card for a new account starts from the current one: its code and name, then empty fields
    // and False, split by "|".
    EXPECT_EQ(seen.defValues, QStringLiteral("120.1.001|AHMET YILMAZ||||False"));
    EXPECT_EQ(seen.extraProp, QStringLiteral("11111"));
    // Read from the window after the insert, so it also shows that the list was filled again and
    // moved to the new row.
    EXPECT_EQ(w.currentCode(), QStringLiteral("120.1.002")) << "the list stands on the new account";

    // Update: the code locked, the caption of an update; a quote stays a quote.
    setAccountCardHandler([&](AccountCardRequest &r) {
        seen = r;
        r.name = QStringLiteral("AYŞE 'K' KAYA");
        r.ozelKod1 = QStringLiteral("X1");
        r.stock = true;
        return true;
    });
    key(w, Qt::Key_G, Qt::ControlModifier);
    // The first digit stands for the code field: 1 for a new account, 0 here, where the code may
    // not change.
    EXPECT_EQ(seen.extraProp, QStringLiteral("01111"));
    EXPECT_EQ(seen.caption, QStringLiteral("Hesap Kaydı Güncelle"));
    // Read back from the books: the quotes in the name must neither break the statement nor be
    // doubled.
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("120.1.002")), QStringLiteral("AYŞE 'K' KAYA"));
    EXPECT_EQ(w.currentCode(), QStringLiteral("120.1.002"));

    // Delete: a group offers none; a detail account without lines goes after the question.
    ASSERT_TRUE(w.goToCode(QStringLiteral("120.1")));
    // Whether an action is enabled depends on the current row and is brought up to date by events.
    QApplication::processEvents();
    EXPECT_FALSE(w.action(QStringLiteral("Hesap_Sil"))->isEnabled());
    ASSERT_TRUE(w.goToCode(QStringLiteral("120.1.002")));
    QApplication::processEvents();
    ASSERT_TRUE(w.action(QStringLiteral("Hesap_Sil"))->isEnabled());
    messages->answer(qx::ResYes);
    // Ctrl+Shift+F2 is the delete key; the answer is queued first because the question comes up
    // during this call.
    key(w, Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Seçili hesap silinecek. Emin misiniz?"));
    EXPECT_FALSE(codes(w).contains(QStringLiteral("120.1.002")));
    // One with lines is refused with its message and stays.
    ASSERT_TRUE(w.goToCode(QStringLiteral("120.1.001")));
    QApplication::processEvents();
    // No answer is queued, because an account with postings is refused outright instead of being
    // asked about.
    key(w, Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Bu hesap çalışmış. Silinemez..."));
    EXPECT_TRUE(codes(w).contains(QStringLiteral("120.1.001")));

    // Name case through the menu key, after the question.
    messages->answer(qx::ResYes);
    w.action(QStringLiteral("HesapAd_BuyukKucuk"))->trigger();
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("600.01")), QStringLiteral("Satışlar"));
    // 13 is the whole chart of the fixture, as the account added above has been deleted again.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Düzenlenen kayıt sayısı : 13"));

    // Without the write right the operation refuses by itself.
    MuhRun::setRights(31, 0);
    // Catches the message boxes of the rights check, which do not go through messages.
    MdlWQForm::ScriptedMsgBox box;
    int cards = 0;
    // Counts the cards and would accept them, so an operation that got past the check would show
    // up in the count.
    setAccountCardHandler([&](AccountCardRequest &) { return ++cards > 0; });
    // menuClick() runs the operation by its key without asking whether its action is enabled, so
    // the refusal has to come from the operation itself.
    for (const char *k : {"Hesap_Yeni", "HesapAd_Buyuk", "Hesap_Planı_Bakımı", "HesapKod_ReOrganize"})
        w.menuClick(QString::fromUtf8(k));
    EXPECT_EQ(cards, 0);
    // One refusal for each of the four operations; the name read below shows that HesapAd_Buyuk
    // changed nothing.
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.calls().first().content.startsWith(QStringLiteral("Bu işlem için yetkiniz bulunmuyor.")));
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("600.01")), QStringLiteral("Satışlar"));
}

TEST_P(ChartWindow, TheChartCheckFromTheMenuListsWhatItFound)
{
    // 320 has 320.01 below it, so marking it as a detail account is the error that the check has
    // to find and turn back.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = True WHERE [Hesap Kodu] = '320'"));
    FrmMuhHesap w;
    open(w);
    DialogScript script;
    QString listed;
    // Closes whatever dialog comes up, even an unexpected one, since the trigger below waits until
    // it is gone.
    script.then([&](QDialog *d) {
        if (auto *m = qobject_cast<FrmMssgHstry *>(d))
            listed = m->copyText();
        d->close();
    });
    w.action(QStringLiteral("Hesap_Planı_Bakımı"))->trigger();
    ASSERT_EQ(script.count(), 1) << messages->lastText().toStdString() << " enabled=" << w.action(QStringLiteral("Hesap_Planı_Bakımı"))->isEnabled();
    EXPECT_TRUE(listed.contains(QStringLiteral("320 muavin ---> kebir"))) << listed.toStdString();
    // The check does not only list the error, it also corrects the account in the books.
    EXPECT_EQ(ServiceDb::value(year(), QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '320'")).toInt(), 0);

    // A clean chart says so, closing by itself.
    w.action(QStringLiteral("Hesap_Planı_Bakımı"))->trigger();
    EXPECT_EQ(messages->lastText(), QStringLiteral("Hesap planınızda bir hataya rastlanmadı."));
    // Still 1: the second run found nothing, so it showed a message and opened no list.
    EXPECT_EQ(script.count(), 1);
}

// The upload to the outside document service: open only with the office
// accountant's service account, and its answer shown as it came.
TEST_P(ChartWindow, TheUploadSendsTheChartWhenTheAccountantHasAServiceAccount)
{
    // A local service that knows one user and password. The password has a separator character and
    // a Turkish letter in it, so it must come through storing and sending unchanged to be
    // accepted.
    quxor::testing::FakeMihsapService peer(QStringLiteral("ofis"), QStringLiteral("p4ss;ş"));
    ASSERT_TRUE(peer.start());
    // Settings go to a folder of this test, so the address of the fake service does not reach the
    // real ones.
    qx::formats::setSettingsFolder(path(QStringLiteral("ayarlar")));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), peer.address());
    // The accountant's record lies in another database than the taxpayer's year, reached by
    // connection number 3. The password is converted by gs_xxx_sifreYaz before it is stored.
    EXPECT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3),
                    QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [mihsap user], [mihsap password] ) "
                                   "VALUES ( 'SM1', 'ofis', ? )"),
                    {MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("p4ss;ş"))}));
    auto firm = std::make_shared<MdlQuxorGenel::FirmValues>();
    firm->setValue(QStringLiteral("Adı"), taxpayer());
    firm->setValue(QStringLiteral("Vergi Türü"), 1);
    firm->setValue(QStringLiteral("Vergi Sicil No"), QStringLiteral("0123456789"));
    // One round with or without an accountant named in the firm's values. The service account is
    // looked up again after that change and before the window opens, because the window sets its
    // action from it. Returns whether the action was enabled.
    const auto upload = [&](bool withAccountant) {
        firm->setValue(QStringLiteral("SM Kullanıcı Kodu"), withAccountant ? QStringLiteral("SM1") : QString());
        MdlQuxorGenel::setFirmValues(firm);
        MdlMuhasebe::puMihsapYenile();
        FrmMuhHesap w;
        open(w);
        QAction *a = w.action(QStringLiteral("Hesap_mihsap"));
        EXPECT_TRUE(a->isVisible());
        // Kept before the trigger, so the result tells the state in which the user would find the
        // action.
        const bool enabled = a->isEnabled();
        // A disabled QAction ignores trigger(), so the round without an accountant must leave the
        // service without a call.
        a->trigger();
        return enabled;
    };
    EXPECT_FALSE(upload(false));
    EXPECT_TRUE(peer.calls().isEmpty());
    EXPECT_TRUE(upload(true));
    ASSERT_EQ(peer.calls().size(), 1);
    EXPECT_TRUE(peer.calls().first().accepted);
    EXPECT_EQ(peer.calls().first().vkTckNo, QStringLiteral("0123456789"));
    // The service's answer names the accounts it received, all 13 of the chart.
    EXPECT_EQ(messages->lastText(), quxor::testing::FakeMihsapService::acceptedText(13));
    // The service account, the firm's values and the settings are shared by the whole process, so
    // each is reset for the tests that follow.
    MdlMuhasebe::puMihsapSifirla();
    MdlQuxorGenel::setFirmValues(nullptr);
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
    qx::formats::setSettingsFolder(QString());
}

// The picker the voucher editor and every account field open: the request's
// list, the code or name to find, Enter for OK and Esc for cancel.
TEST_P(ChartWindow, ThePickerFindsACodeOrANameAndHandsBackTheChosenAccount)
{
    // 120.10 must stop at that code and neither at 120.1 nor at 120.10.001. "*kdv" searches within
    // names and meets 391 "HESAPLANAN KDV" before 391.01. The hint "satış" goes to 600.01
    // "SATIŞLAR" and passes over 600, where the word stands later in the name. The last case finds
    // its row too, but Esc leaves the Tag at "0".
    struct Case {
        const char *find, *hint;
        Qt::Key key;
        const char *current, *tag;
    } cases[] = {{"120.10", "", Qt::Key_Return, "120.10", "1"},
                 {"*kdv", "", Qt::Key_Return, "391", "1"},
                 {"", "satış", Qt::Key_Return, "600.01", "1"},
                 {"120.10", "", Qt::Key_Escape, "120.10", "0"}};
    for (const Case &c : cases) {
        AccountPickRequest r;
        r.formType = 1;
        r.listSql = QStringLiteral("SELECT * FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
        r.findCode = QString::fromUtf8(c.find);
        r.nameHint = QString::fromUtf8(c.hint);
        FrmMuhHesap w;
        // The request has to be in the window before open() fills it, as it decides the list, the
        // caption and the row to find.
        MuhHesapPencere::pickerFor(r, w);
        open(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Hesap Planı Listesi"));
        EXPECT_TRUE(w.action(QStringLiteral("KmtTamam"))->isVisible());
        // A picker only chooses: editing the account and opening its vouchers are both off.
        EXPECT_FALSE(w.action(QStringLiteral("Hesap_Guncelle"))->isEnabled());
        EXPECT_FALSE(w.action(QStringLiteral("Fişler"))->isEnabled());
        EXPECT_EQ(w.currentCode(), QString::fromUtf8(c.current)) << c.find << c.hint;
        if (QByteArray(c.find) == "*kdv")
            saveScreenshot(&w, QStringLiteral("hesap_plani_secim.png"));
        // Enter or Esc goes to the list itself, where a user's focus would be, and either one
        // closes the window.
        QTest::keyClick(w.listGrid()->tableView(), c.key);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Tag(), QString::fromUtf8(c.tag)) << c.find;
    }

    // Wizard mode: only the request's accounts, no indentation, the caption given.
    AccountPickRequest r;
    r.formType = 2;
    r.listSql = QStringLiteral("SELECT * FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) ORDER BY [Hesap Kodu]");
    r.description = QStringLiteral("Kasa hesabını seçin");
    FrmMuhHesap w;
    MuhHesapPencere::pickerFor(r, w);
    open(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasa hesabını seçin"));
    // The detail accounts alone, as the request's SQL asks; groups are not added to it.
    EXPECT_EQ(codes(w), QStringLiteral("100.01 120.1.001 120.10.001 320.01 391.01 600.01"));
    EXPECT_FALSE(w.action(QStringLiteral("Seviyelendir"))->isEnabled());
}

// Shift+F2 of the main window (and its menu) goes to the chart; the module's
// start binds the account picker to it.
TEST_P(ChartWindow, TheChartIsTheMainWindowsGoToWindowAndThePicker)
{
    // Compares function addresses, so the menu must lead to openHesap itself and not to something
    // that behaves alike.
    EXPECT_EQ(MuhMenu::goToWindow(1), &MuhHesapPencere::openHesap);
    EXPECT_EQ(MuhMenu::table().find(QStringLiteral("Hesap_Planı_Bakımı"))->open != nullptr, true);
    LedgerSeams::bind();
    const AccountPickHandler h = accountPickHandler();
    ASSERT_TRUE(h);
    // target() gives the stored pointer only if the type asked for is exactly the one stored, so
    // the type written here has to follow the signature of pickAccount.
    EXPECT_EQ(*h.target<QString (*)(const AccountPickRequest &)>(), &MuhHesapPencere::pickAccount);
}

// "Hesap planını başka mükellefe transfer et": the whole chart goes to a year
// without vouchers; a year that has vouchers keeps its own chart.
TEST_P(ChartWindow, TheChartGoesToAnotherYearOnlyWhileThatYearHasNoVouchers)
{
    // Answers in place of the taxpayer list with the same taxpayer's year 2019. The handler is
    // shared by the process, so the one it replaces is kept and set again at the end.
    auto previous = quxor::setTaxpayerListHandler([&](bool copy, const QString &caption) {
        EXPECT_TRUE(copy);
        EXPECT_EQ(caption, QStringLiteral("Transfer edilecek mükellef"));
        return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), mukDir(), yearFileName(2019), 2019, taxpayer()};
    });
    const QString other = mukDir() + yearFileName(2019);
    // Reads the target's chart over a connection of its own and closes it again, so nothing is
    // held open on that year while the window transfers.
    const auto otherCodes = [&] {
        qx::DbStatus st;
        const qx::DbConnectionPtr cn = qx::DbConnection::open(other, engine(), &st);
        EXPECT_TRUE(cn) << st.message.toStdString();
        qx::DbRows r;
        EXPECT_TRUE(MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"), {}, &r, &st))
            << st.message.toStdString();
        QStringList out;
        for (const auto &row : r.rows)
            out << row.value(0).toString();
        cn->close();
        return out.join(QLatin1Char(' '));
    };
    // Counted before the transfer; the target must end up with as many accounts.
    const QString ours = ServiceDb::value(year(), QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).toString();
    FrmMuhHesap w;
    open(w);
    messages->answer(qx::ResYes);
    w.action(QStringLiteral("hesapTransfer"))->trigger();
    // At least the question and the closing message; the first must name the taxpayer and the year
    // that were chosen.
    ASSERT_GE(messages->count(), 2);
    EXPECT_EQ(messages->shown().at(0).text, QStringLiteral("Tüm hesaplar '") + taxpayer() +
                                                QStringLiteral("' adlı mükellefin '2019' yılına\r\ntransfer edilecek. Emin misiniz?"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Hesap transfer işlemi tamamlandı."));
    const QString copied = otherCodes();
    // Counting the joined codes shows that nothing was left out and that no account of the
    // target's former chart remains beside ours.
    EXPECT_EQ(QString::number(copied.split(u' ').size()), ours);
    EXPECT_TRUE(copied.contains(QStringLiteral("120.10.001"))) << copied.toStdString();
    // A voucher in the target: refused, its chart untouched.
    {
        qx::DbStatus st;
        const qx::DbConnectionPtr cn = qx::DbConnection::open(other, engine(), &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        // A bare header without lines is enough to make 2019 a year with vouchers.
        ASSERT_TRUE(MuhDb::exec(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih ) VALUES ( 1, -1, ? )"),
                                {qx::dayNumber(QDate(2019, 1, 2))}, &st))
            << st.message.toStdString();
        cn->close();
    }
    // Makes our chart differ from the copy sent before. A transfer that went through would carry
    // 770.01 over, and the comparison below would fail.
    account(QStringLiteral("770.01"), QStringLiteral("GENEL YÖNETİM GİDERİ"), true);
    // Clears the earlier messages; no answer is queued, as the refusal has to come without a
    // question.
    messages->clear();
    w.action(QStringLiteral("hesapTransfer"))->trigger();
    EXPECT_EQ(messages->lastText(), QStringLiteral("Seçilen mükellefte yevmiye kaydına rastlandı.\r\nTransfer yapılamaz!"));
    EXPECT_EQ(otherCodes(), copied);
    quxor::setTaxpayerListHandler(previous);
}

// A header click sorts the chart by that column, a second click the other
// way; the header's arrow shows the order the rows are in.
TEST_P(ChartWindow, HeaderClicksSortTheChartAndTheArrowFollows)
{
    // Names beginning with İ and Ç, the letters that tell Turkish order from plain character
    // order.
    account(QStringLiteral("153"), QStringLiteral("İADE MALLAR"), true);
    account(QStringLiteral("154"), QStringLiteral("ÇEŞİTLİ MALLAR"), true);
    FrmMuhHesap w;
    open(w);
    GridControl &g = *w.listGrid();
    QHeaderView *h = g.tableView()->horizontalHeader();
    // The column's stored values in the order of the rows, whatever the grid adds to them on
    // display.
    const auto column = [&g](const char *key) {
        QStringList out;
        for (int p = 1; p <= g.itemCount(); ++p)
            out << g.value(p, g.columns().item(QString::fromUtf8(key))).toString();
        return out;
    };
    // The expected order comes from Qt's Turkish collation and not from the grid, so the two can
    // be compared.
    QCollator tr(QLocale(QLocale::Turkish, QLocale::Turkey));
    struct Case {
        const char *col;
        Qt::SortOrder order;
    };
    // Two clicks on each header: the first on a new column sorts up, the second turns it round.
    // The cases depend on this order, as each click builds on the one before.
    for (const Case &c : {Case{"Hesap Adı", Qt::AscendingOrder}, Case{"Hesap Adı", Qt::DescendingOrder},
                          Case{"Hesap Kodu", Qt::AscendingOrder}, Case{"Hesap Kodu", Qt::DescendingOrder}}) {
        SCOPED_TRACE(std::string(c.col) + (c.order == Qt::AscendingOrder ? " up" : " down"));
        // The place of the column on screen, which need not be its index in the grid's column
        // list.
        const int section = g.viewIndexOf(g.columns().item(QString::fromUtf8(c.col)));
        ASSERT_GE(section, 0);
        // Five pixels into the section, half way down, so the click falls on the header itself,
        // clear of its left edge.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
        QApplication::processEvents();
        const QStringList shown = column(c.col);
        QStringList sorted = shown;
        // A stable sort leaves equal names in the order the grid shows, so ties cannot make the
        // comparison fail.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
            return c.order == Qt::AscendingOrder ? tr.compare(a, b) < 0 : tr.compare(a, b) > 0;
        });
        EXPECT_EQ(shown, sorted);
        // An empty or constant column would pass as sorted; differing ends rule that out.
        EXPECT_NE(shown.first(), shown.last());
        if (QString::fromUtf8(c.col) == QStringLiteral("Hesap Adı")) {
            // Ç after C, İ after I and before K, as a Turkish reader looks them up.
            const qsizetype cedilla = shown.indexOf(QStringLiteral("ÇEŞİTLİ MALLAR")),
                            dotted = shown.indexOf(QStringLiteral("İADE MALLAR"));
            // indexOf() gives -1 for a name that is not listed, which would make the comparison of
            // positions meaningless.
            ASSERT_GE(cedilla, 0);
            ASSERT_GE(dotted, 0);
            // Ç stands before İ going up and after it going down, so the comparison must equal the
            // direction of the click.
            EXPECT_EQ(cedilla < dotted, c.order == Qt::AscendingOrder);
        }
        EXPECT_TRUE(h->isSortIndicatorShown());
        // Section, direction and visibility are checked together: the arrow must sit on the
        // clicked column and point the way the rows really run.
        EXPECT_EQ(h->sortIndicatorSection(), section);
        EXPECT_EQ(h->sortIndicatorOrder(), c.order);
    }
    saveScreenshot(&w, QStringLiteral("hesap_plani_sirali.png"));
}

}  // namespace

// Supplies the engines that the TEST_P cases above take as their parameter.
QUXOR_ENGINE_SUITE(ChartWindow);
