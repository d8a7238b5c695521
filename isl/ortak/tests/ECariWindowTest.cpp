// The counterparty cards window: the pick list searched for a number, the
// plain list's card opened for editing, the tax office shown by name (and a
// card whose office the list lacks still listed), a new card filled from the
// identity lookup of the fake service, and the card's number refused when
// empty or used by another card.

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbyncari.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "testing/fixtures/EngineTest.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>

namespace ecari_test {

QString u8(const char *s) { return QString::fromUtf8(s); }

// Each test starts from the same two stored cards, one with a known office code and one with an
// unknown one. SetUp seeds them through `cards`, points the service paths at `fake` and installs
// the firm values the lookup reads. The tests then drive real windows and compare the table
// through cardsText().
class ECariWindow : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    void resetModuleState() override
    {
        // Replaces the lambda SetUp installs with one that answers every key with an invalid
        // QVariant, so one test's credentials do not carry over into the next.
        mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &) { return QVariant(); });
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure or skip inside the base SetUp only returns from that function. Without
        // this check the seeding below would go on with a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        MdlCtlForm::bindThemeReceiver();
        // Theme_Load answers false when the theme did load, hence EXPECT_FALSE.
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
        cards = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(cards);
        // 006257 is a shipped office; 999999 no office has.
        for (const auto &[n, s, a, d] : {std::tuple{"12345678901", "Yılmaz", "Ayşe", "006257"}, std::tuple{"4440001112", "Çınar Ltd.", "", "999999"}})
            run(cards, u8("INSERT INTO tbl_cariCrdæ ( fld_02_tcknVknæ, fld_02_soyadæ, fld_02_adæ, fld_02_vergiDairesiKoduæ ) VALUES ( ?, ?, ?, ? )"),
                {u8(n), u8(s), u8(a), u8(d)});
        // The fake has to be running before baseReal() is written as the base address. The loop
        // after it then redirects each path by its key.
        ASSERT_TRUE(fake.start());
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        for (const auto &[key, path] : quxor::testing::FakeDefterBeyanService::paths())
            run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {path, key});
        // This number belongs to neither seeded card, so a card for it can get its name, address
        // and office only from the lookup.
        fake.addKisi(QStringLiteral("55555555555"), QJsonObject{{"ad", u8("Şükrü")},
                                                               {"soyad", u8("Öztürk")},
                                                               {"adresBilgisi", u8("Gazi Cd. 5 Çankaya/Ankara")},
                                                               {"vergiDairesiKodu", "006257"}});
        // The lookup's two credential keys get their own values; any other key gets the same
        // ten-digit number.
        mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &k) -> QVariant {
            if (k == QLatin1String("SM apiKey"))
                return QStringLiteral("KEY");
            if (k == QLatin1String("SM apiSecret"))
                return QStringLiteral("SECRET");
            return QStringLiteral("1234567890");
        });
    }
    // One line per card in number order, fields joined by '|'. Empty fields keep their bars: the
    // second seeded card, without first name and address, reads "4440001112|Çınar Ltd.|||999999".
    QString cardsText() const
    {
        const ServiceDb::Rows r = ServiceDb::query(
            cards, u8("SELECT fld_02_tcknVknæ, fld_02_soyadæ, fld_02_adæ, fld_02_adresBilgisiæ, fld_02_vergiDairesiKoduæ FROM tbl_cariCrdæ "
                      "ORDER BY fld_02_tcknVknæ"));
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << v.toString();
            out << f.join(u'|');
        }
        return out.join(u'\n');
    }
    // Reads the displayed text of the current row, so a caller wanting another row calls setRow()
    // first.
    static QString cell(GridControl *g, const QString &key) { return g->displayText(g->row(), g->columns().item(key)); }
    static void click(ModuleWindow &w, const char *key)
    {
        // A missing action fails the test, but ASSERT leaves only this helper; the calling test
        // runs on.
        QAction *a = w.action(u8(key));
        ASSERT_TRUE(a) << key;
        w.chrome()->clickItem(a);
    }
    // Runs `step` on the counterparty card once it is the active modal window.
    static void whenCardShows(std::function<void(frmdftbyncari &)> step)
    {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [step, poll] {
            auto *w = qobject_cast<frmdftbyncari *>(QApplication::activeModalWidget());
            // The list and the card are the same class, so the cast alone is not enough: only type
            // 2 is the card. Until it is modal and active, the check is repeated every 20 ms.
            if (w && w->cariType() == 2 && w->isActiveWindow())
                step(*w);
            else
                QTimer::singleShot(20, *poll);
        };
        // The first look is queued, not made at once, so the caller can go on to the click or key
        // that opens the card. Call this before that action: the step must run, and close the
        // card, while the action is still in progress.
        QTimer::singleShot(0, *poll);
    }
    qx::DbConnectionPtr cards;
    quxor::testing::FakeDefterBeyanService fake;
};

TEST_P(ECariWindow, ThePickListFindsItsNumberAndANumberNoCardHasBecomesACardFromTheLookup)
{
    MdlWQForm::ScriptedMsgBox notices;
    qx::ScriptedMessages msgs;
    {
        frmdftbyncari w(nullptr);
        w.setCariType(1);
        // The number is set before load(), which does the search and leaves the matching card as
        // the current row.
        w.setTcknVkn(QStringLiteral("4440001112"));
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        GridControl *g = w.liste();
        ASSERT_EQ(g->rowCount(), 2) << "a card whose office is unknown is listed too";
        EXPECT_EQ(cell(g, u8("fld_02_soyadæ")), u8("Çınar Ltd."));
        EXPECT_EQ(cell(g, u8("fld_02_vergiDairesiAdiæ")), QString());
        EXPECT_EQ(w.tcknVkn(), QString()) << "found exactly: a later 'Yeni' starts empty";
        // Row positions start at 1. Row 1 is the card with office 006257, whose name the list
        // knows; the row found first has 999999 and shows an empty name.
        g->setRow(1);
        EXPECT_EQ(cell(g, u8("fld_02_vergiDairesiAdiæ")), u8("ÇANKAYA"));
        // The picture is taken only when not running on pg; a folder that cannot be created skips
        // it without failing the test.
        if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR))) {
            EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbyncari.png")));
        }
        // Enter in the pick list chooses and closes.
        QTest::keyClick(g->tableView(), Qt::Key_Return);
        EXPECT_TRUE(w.isOK());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.tcknVkn(), u8("12345678901"));
    }
    // A number no card has stays for "Yeni", whose card the lookup fills; saved, it is the list's current row.
    frmdftbyncari w(nullptr);
    w.setCariType(1);
    w.setTcknVkn(QStringLiteral("55555555555"));
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.tcknVkn(), u8("55555555555"));
    QString filled;
    // Set up before "lstYeni" is clicked. The values are collected before the card is saved, so
    // they show what the lookup filled in, with nothing typed.
    whenCardShows([&](frmdftbyncari &card) {
        for (const char *k : {"fld_02_tcknVknæ", "fld_02_soyadæ", "fld_02_adæ", "fld_02_adresBilgisiæ", "fld_02_vergiDairesiKoduæ"})
            filled += card.kart()->value(1, card.kart()->columns().item(u8(k))).toString() + u'|';
        click(card, "crdKayit");
    });
    click(w, "lstYeni");
    // The order is that of the key list above: number, surname, first name, address, office code,
    // each followed by a bar.
    EXPECT_EQ(filled, u8("55555555555|Öztürk|Şükrü|Gazi Cd. 5 Çankaya/Ankara|006257|"));
    EXPECT_EQ(w.liste()->rowCount(), 3);
    EXPECT_EQ(cell(w.liste(), u8("fld_02_tcknVknæ")), u8("55555555555"));
    EXPECT_EQ(msgs.count() + notices.count(), 0) << msgs.lastText().toStdString();
}

TEST_P(ECariWindow, TheCardRefusesAnEmptyOrUsedNumberAndKeepsAStoredCardsNumber)
{
    MdlWQForm::ScriptedMsgBox notices;
    const QString before = cardsText();
    {
        frmdftbyncari w(nullptr);
        w.setCariType(2);
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        GridControl *g = w.kart();
        // The empty case has to come first: nothing has been typed into the number cell yet. The
        // second case then types a number that a seeded card already holds.
        struct {
            const char *typed, *message;
        } refused[] = {{"", "TC/Vergi kimlik no girilmeli."}, {"12345678901", "'12345678901' bir kez kullanılabilir."}};
        ASSERT_TRUE(gridtest::typeIntoCard(*g, u8("fld_02_soyadæ"), u8("Yeni Soyad")));
        for (const auto &r : refused) {
            if (*r.typed)
                ASSERT_TRUE(gridtest::typeIntoCard(*g, u8("fld_02_tcknVknæ"), u8(r.typed)));
            click(w, "crdKayit");
            // Also guards the calls().last() reads below, which need at least one notice.
            ASSERT_GT(notices.count(), 0) << r.typed;
            EXPECT_EQ(notices.calls().last().content, u8(r.message));
            EXPECT_EQ(notices.calls().last().seconds, 2);
            EXPECT_TRUE(w.isVisible()) << r.typed;
            EXPECT_FALSE(w.isOK());
            // After a refusal the number column is current, ready for correction.
            EXPECT_EQ(g->currentColumn()->key(), u8("fld_02_tcknVknæ"));
        }
        EXPECT_EQ(notices.calls().last().icons, 16);
        EXPECT_EQ(cardsText(), before) << "nothing stored";
    }
    // A stored card: its number is fixed, and it saves under it.
    const long ref = long(ServiceDb::value(cards, u8("SELECT fld_00_refæ FROM tbl_cariCrdæ WHERE fld_02_tcknVknæ = '12345678901'")).toLongLong());
    ASSERT_GT(ref, 0);
    frmdftbyncari w(nullptr);
    w.setCariType(2);
    w.setRef(ref);
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.kart()->columns().item(u8("fld_02_tcknVknæ"))->selectable());
    ASSERT_TRUE(gridtest::typeIntoCard(*w.kart(), u8("fld_02_soyadæ"), u8("Yılmaz Öztürk")));
    click(w, "crdKayit");
    EXPECT_TRUE(w.isOK());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ref(), ref);
    // Only the surname differs from the seeded rows; the number, the office and the other card are
    // unchanged.
    EXPECT_EQ(cardsText(), u8("12345678901|Yılmaz Öztürk|Ayşe||006257\n4440001112|Çınar Ltd.|||999999"));
}

TEST_P(ECariWindow, ThePlainListEditsOnEnterDeletesAfterItsQuestionAndAnEmptyListOffersOnlyNew)
{
    qx::ScriptedMessages msgs;
    frmdftbyncari w(nullptr);
    w.setCariType(0);
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    GridControl *g = w.liste();
    g->setRow(1);
    // Stays -1 if the card never opens, so the check for a positive key fails in that case too.
    long opened = -1;
    whenCardShows([&](frmdftbyncari &card) {
        opened = card.ref();
        // Cancelling closes the modal card, which lets the key press below return.
        click(card, "crdVazgec");
    });
    QTest::keyClick(g->tableView(), Qt::Key_Return);
    EXPECT_GT(opened, 0) << "Enter in the plain list opens the current card";
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isOK());
    // "Sil": No keeps the card, Yes deletes it.
    msgs.answer(qx::ResNo);
    click(w, "lstSil");
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), u8("Seçili kayıt(lar) silinecek emin misiniz?"));
    EXPECT_EQ(g->rowCount(), 2);
    // Each deletion asks again and needs its own answer. No row is chosen in between, so the list
    // must keep a current row after the first: 2 cards, then 1, then 0.
    for (int i = 0; i < 2; ++i) {
        msgs.answer(qx::ResYes);
        click(w, "lstSil");
    }
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(cardsText(), QString());
    // Update, delete and OK all need a current card, so they are disabled once the list is empty.
    for (const char *k : {"lstGüncelle", "lstSil", "lstTamam"})
        EXPECT_FALSE(w.action(u8(k))->isEnabled()) << k;
    EXPECT_TRUE(w.action(u8("lstYeni"))->isEnabled());
}

QUXOR_ENGINE_SUITE(ECariWindow);

}  // namespace ecari_test
