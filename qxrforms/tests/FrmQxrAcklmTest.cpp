/*
 * Drives one window class, FrmQxrAcklm, through the three modes that setAckType selects: 0 is the
 * maintenance list, 1 the chooser and 2 the card of one party. The fixture adds four parties over
 * a ledger connection, binds the window to the register's handlers, and the tests then act by key
 * presses, clicks and menu calls. Mode, connection and search text are set before a window is
 * shown, because its first display already depends on them. A card that a list opens is served by
 * a callback registered beforehand, and the result is checked in the grid and by queries on the
 * same connection. Tests that save or delete through the list run on both engines, the others
 * once.
 */
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/core/MdlAcklm.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/helpers/MessageSeam.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using qxrformstest::LedgerRootTest;

namespace {

// List and card are the same class, so a callback waiting for a card while a list is open needs
// this test; the type alone would also match the list already on screen.
const std::function<bool(FrmQxrAcklm *)> isCard = [](FrmQxrAcklm *w) { return w->AckType() == 2; };

// The register of taxpayer ABC with four parties.
class PartyWindowTest : public LedgerRootTest
{
protected:
    void SetUp() override
    {
        // The base prepares the ledger that the connection below is taken from, so it runs first.
        LedgerRootTest::SetUp();
        // A fatal failure or a skip in the base ends only the base's SetUp. Without this check the
        // code below would go on with no ledger behind it.
        if (HasFatalFailure() || IsSkipped())
            return;
        cn = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(cn);
        // The parties go in out of title order (Zeki, Ayşe, Mehmet, Bora), so a list sorted by
        // title differs from the order of entry. Mehmet alone has an identity number instead of a
        // tax number, which gives the search by either number a single match.
        add(QStringLiteral("Zeki Gıda"), QStringLiteral("9000000001"), QString());
        add(QStringLiteral("Ayşe Ticaret"), QStringLiteral("1234567890"), QString());
        add(QStringLiteral("Mehmet Kaya"), QString(), QStringLiteral("12345678901"));
        add(QStringLiteral("Bora İnşaat"), QStringLiteral("5000000005"), QString());
        FrmQxrAcklm::bind();
    }
    void TearDown() override
    {
        // The handlers are static and would outlast the fixture, so both are cleared. The
        // connection is let go before the base takes the ledger down.
        MdlAcklm::setCardHandler(nullptr);
        MdlAcklm::setListHandler(nullptr);
        cn.reset();
        LedgerRootTest::TearDown();
    }
    // A failed assertion here leaves this helper, not SetUp: the remaining parties are still added
    // and the test shows as failed.
    void add(const QString &title, const QString &taxNo, const QString &idNo)
    {
        QString t = title;
        ASSERT_TRUE(MdlAcklm::AcklmIslem(0, false, t, QString(), taxNo, idNo, QString(), 0, 2, QString(), QString(),
                                         QString(), 0, QString(), ServiceDb::DbRef(cn)));
    }
    void showWindow(QWidget &w)
    {
        w.show();
        w.activateWindow();
        // Keys are meant for the active window. The wait is an expectation, so a window that stays
        // inactive is reported and the test still goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    QStringList titles(FrmQxrAcklm &w)
    {
        // Rows count from 1 up to and including rowCount, and are read in the order shown, so the
        // result proves sorting as well as content.
        QStringList out;
        for (int r = 1; r <= w.wrapper()->rowCount(); ++r)
            out << w.wrapper()->valueRC(r, QStringLiteral("Ünvanı")).toString();
        return out;
    }
    // Types into a card line as a user does: double click, type, Enter.
    static void typeIntoCard(FrmQxrAcklm &card, const QString &key, const QString &text)
    {
        GridControl *g = card.CRDGrid();
        GridCardView *view = g->cardView();
        // The card shows a column as a line, so the column's key is first turned into its line and
        // then into the rectangle to double click.
        const int line = g->viewIndexOf(g->columns().item(key));
        QTest::mouseDClick(view, Qt::LeftButton, {}, view->valueRect(line).center());
        auto *le = qobject_cast<QLineEdit *>(view->editor());
        // The double click must have opened a text editor. If it did not, only this helper ends,
        // and the caller's next step, often the click on Kmt(1), still runs.
        ASSERT_NE(le, nullptr) << key.toStdString();
        le->selectAll();
        // A line may already hold a default, so the old text is removed before the new one is
        // typed.
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClicks(le, text);
        QTest::keyClick(le, Qt::Key_Return);
    }

    // Shared by the windows and the checking queries, so a check reads the same database the
    // window wrote to.
    ServiceDb::Connection cn;
};

// The paths that change the register, on both engines.
class PartyWindowDataTest : public quxor::testing::OnEngines<PartyWindowTest>
{
};

TEST_F(PartyWindowTest, TheChooserSortsByTheKindOfItsSearchAndStandsOnIt)
{
    struct Case {
        const char *search;
        const char *sortColumn;
        const char *find;    // TBFind after the set-up
        const char *current; // the title of the current row
    };
    // A minus with ten digits sorts by tax number, with eleven by identity number, and the minus
    // is dropped from the search text. "-123" fits neither length: it stays as typed, the list
    // sorts by title, and the current row is the first title, Ayşe Ticaret.
    const Case cases[] = {
        {"-1234567890", "Vergi Sicil No", "1234567890", "Ayşe Ticaret"},
        {"-12345678901", "TC Kimlik No", "12345678901", "Mehmet Kaya"},
        {"Bora", "Ünvanı", "Bora", "Bora İnşaat"},
        {"-123", "Ünvanı", "-123", "Ayşe Ticaret"},  // no such title: the first row stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        FrmQxrAcklm w;
        w.setAckType(1);
        w.setCN(cn);
        w.setTBFind(QString::fromUtf8(c.search));
        showWindow(w);
        EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Açıklama Listesi"));
        const auto keys = w.TBLGrid()->sortKeys();
        // One sort key is required before the first is read. The key holds a column index, which
        // is turned back into a column name for the comparison.
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(w.TBLGrid()->columns().item(keys.at(0).colIndex)->key(), QString::fromUtf8(c.sortColumn));
        EXPECT_EQ(w.TBFind(), QString::fromUtf8(c.find));
        EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("Ünvanı")).toString(), QString::fromUtf8(c.current));
    }
}

TEST_P(PartyWindowDataTest, EnterConfirmsInTheChooserAndOpensTheCardInTheMaintenanceList)
{
    {
        FrmQxrAcklm w;
        w.setAckType(1);
        w.setCN(cn);
        w.setTBFind(QStringLiteral("Zeki"));
        showWindow(w);
        // The window object outlives its closing, so isOK and RetVal can still be read after the
        // Return.
        QTest::keyClick(w.TBLGrid()->tableView(), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.isOK());
        EXPECT_EQ(w.RetVal(), QStringLiteral("Zeki Gıda"));
    }
    FrmQxrAcklm w;
    w.setAckType(0);
    w.setCN(cn);
    showWindow(w);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Açıklama Kayıt İşlemleri"));
    EXPECT_FALSE(w.Kmt(1)->isVisible());
    // Only the title and the two numbers are shown at first.
    QStringList shown;
    // The columns come in view order, so the comparison checks their sequence as well as which
    // ones are shown.
    for (GridColumn *c : w.TBLGrid()->viewColumns())
        shown << c->key();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ünvanı"), QStringLiteral("Vergi Sicil No"), QStringLiteral("TC Kimlik No")}));
    EXPECT_TRUE(w.menuEnabled(QStringLiteral("Açıklama_Kaydı_(Güncelle)")));
    // Return opens the card of the current row, so the list is first placed on Bora İnşaat.
    w.wrapper()->findQuick_bln(QStringLiteral("Ünvanı"), 0, QStringLiteral("Bora İnşaat"));
    QString seenTitle, seenTax;
    // Registered before the key press, because the card opens and is confirmed within it: the
    // lines after the press already read what this callback stored.
    qxrformstest::whenVisible<FrmQxrAcklm>([&](FrmQxrAcklm *card) {
        seenTitle = card->CRDClsGrid()->valueRC(1, QStringLiteral("Ünvanı")).toString();
        seenTax = card->CRDClsGrid()->valueRC(1, QStringLiteral("Vergi Sicil No")).toString();
        typeIntoCard(*card, QStringLiteral("Telefon"), QStringLiteral("2125550000"));
        card->Kmt(1)->click();
    }, isCard);
    QTest::keyClick(w.TBLGrid()->tableView(), Qt::Key_Return);
    EXPECT_EQ(seenTitle, QStringLiteral("Bora İnşaat"));
    EXPECT_EQ(seenTax, QStringLiteral("5000000005"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT Telefon FROM GNL_Aciklama WHERE [Ünvanı] = ?"),
                               {QStringLiteral("Bora İnşaat")}).toString(),
              QStringLiteral("2125550000"));
    // Still four parties: confirming the card changed the existing row and added none.
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama")), 4);
    // The list was read again and stands on the saved party.
    EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("Telefon")).toString(), QStringLiteral("2125550000"));
}

TEST_F(PartyWindowTest, TheCardIsConfirmedOnlyWithATitleValidNumbersAndATenCharacterAddressNumber)
{
    struct Case {
        const char *title, *taxNo, *idNo, *addressNo;
        bool enabled;
    };
    // Empty numbers are accepted, but a number that is given must have its full length: ten digits
    // for tax, eleven for identity, ten characters for the address. "1234567890" therefore passes
    // as a tax number and is refused as an identity number.
    const Case cases[] = {
        {"Yeni", "", "", "", true},                          // both numbers empty
        {"", "1234567890", "", "", false},                   // no title
        {"Yeni", "123456789", "", "", false},                // 9-digit tax number
        {"Yeni", "1234567890", "", "", true},
        {"Yeni", "", "1234567890", "", false},               // identity number too short
        {"Yeni", "", "12345678901", "123456789", false},     // 9-character address number
        {"Yeni", "", "12345678901", "1234567890", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.taxNo + "|" + c.idNo + "|" + c.addressNo);
        FrmQxrAcklm card;
        card.setAckType(2);
        // The fields before 52 are empty, so title and numbers start blank and the case alone
        // decides them. No connection is set, since nothing is saved here.
        card.setDefaults(QStringLiteral("|||||||||52|2|0"));
        showWindow(card);
        // An empty value is skipped and its line left untouched, so an empty title is tested as a
        // title nobody typed.
        for (auto [key, value] : {std::pair{"Ünvanı", c.title}, std::pair{"Vergi Sicil No", c.taxNo},
                                  std::pair{"TC Kimlik No", c.idNo}, std::pair{"Adres No", c.addressNo}})
            if (*value)
                typeIntoCard(card, QString::fromUtf8(key), QString::fromUtf8(value));
        EXPECT_EQ(card.Kmt(1)->isEnabled(), c.enabled);
    }
}

TEST_P(PartyWindowDataTest, ANewPartyFromTheChooserTakesTheSearchTextAsItsTitle)
{
    FrmQxrAcklm w;
    w.setAckType(1);
    w.setCN(cn);
    w.setTBFind(QStringLiteral("Deniz Lojistik"));
    showWindow(w);
    QString defaults;
    qxrformstest::whenVisible<FrmQxrAcklm>([&](FrmQxrAcklm *card) {
        // The values are joined while the card is open, because the card is closed by the time the
        // expectation below compares them.
        defaults = card->CRDClsGrid()->valueRC(1, QStringLiteral("Ünvanı")).toString() + "|" +
                   card->CRDClsGrid()->valueRC(1, QStringLiteral("Ülkesi")).toString() + "|" +
                   card->CRDClsGrid()->valueRC(1, QStringLiteral("BA BS")).toString();
        qxrformstest::shot(card, QStringLiteral("FrmQxrAcklm_Kart"));
        card->Kmt(1)->click();
    }, isCard);
    QTest::keyClick(w.TBLGrid()->tableView(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(defaults, QStringLiteral("Deniz Lojistik|52|2"));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama WHERE [Ünvanı] = ?"), {QStringLiteral("Deniz Lojistik")}),
              1);
    // Four parties from the set-up plus the new one: the list was read again and stands on the
    // added row.
    EXPECT_EQ(w.wrapper()->rowCount(), 5);
    EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("Ünvanı")).toString(), QStringLiteral("Deniz Lojistik"));
    // The duplicate is refused with the register's message, and nothing is added.
    MdlWQForm::ScriptedMsgBox box;
    qx::ScriptedMessages messages;
    // The second card is confirmed without typing, so what it starts with collides with the party
    // just saved.
    qxrformstest::whenVisible<FrmQxrAcklm>([&](FrmQxrAcklm *card) { card->Kmt(1)->click(); }, isCard);
    w.menuClick(QStringLiteral("Açıklama_Kaydı_(Yeni)"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu 'Ünvan/Vergi Sicil No/TC Kimlik No' daha önce kayıt edilmiş!.."));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama")), 5);
}

TEST_P(PartyWindowDataTest, DeletingSeveralSelectedPartiesAsksOnce)
{
    FrmQxrAcklm w;
    w.setAckType(0);
    w.setCN(cn);
    showWindow(w);
    // Positions 1 and 3 below mean Ayşe Ticaret and Mehmet Kaya only in this order, so the sort is
    // fixed and asserted before anything is selected.
    w.TBLGrid()->setSortKeys({{w.TBLGrid()->columns().item(QStringLiteral("Ünvanı"))->index(), 1}});
    w.TBLGrid()->resort();
    ASSERT_EQ(titles(w), (QStringList{QStringLiteral("Ayşe Ticaret"), QStringLiteral("Bora İnşaat"),
                                      QStringLiteral("Mehmet Kaya"), QStringLiteral("Zeki Gıda")}));
    w.TBLGrid()->selectPositions({1, 3});
    qxrformstest::shot(&w, QStringLiteral("FrmQxrAcklm_Liste"));
    MdlWQForm::ScriptedMsgBox box;
    // Answer 7 declines and leaves all four rows; answer 6 further down agrees and leaves two.
    box.answer(7);
    QTest::keyClick(w.TBLGrid()->tableView(), Qt::Key_Delete);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Seçili tüm kayıt(lar) silinecek emin misiniz?"));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama")), 4);
    // The two rows are selected again, so the second Delete does not depend on what the declined
    // one left selected.
    w.TBLGrid()->selectPositions({1, 3});
    box.answer(6);
    QTest::keyClick(w.TBLGrid()->tableView(), Qt::Key_Delete);
    // Two questions for two key presses, although two rows were selected: the question belongs to
    // the deletion, not to the row.
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(titles(w), (QStringList{QStringLiteral("Bora İnşaat"), QStringLiteral("Zeki Gıda")}));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama")), 2);
}

TEST_F(PartyWindowTest, TheRegistersListAndCardRunThroughTheWindow)
{
    // No other window of the class is open, so the callback needs no test for the mode. Confirming
    // the list returns the title of the row found by its identity number; leaving it by Kmt(0)
    // returns an empty text.
    qxrformstest::whenVisible<FrmQxrAcklm>([](FrmQxrAcklm *list) { list->Kmt(1)->click(); });
    EXPECT_EQ(MdlAcklm::AcklmListe(1, QStringLiteral("-12345678901"), ServiceDb::DbRef(cn)), QStringLiteral("Mehmet Kaya"));
    qxrformstest::whenVisible<FrmQxrAcklm>([](FrmQxrAcklm *list) { list->Kmt(0)->click(); });
    EXPECT_EQ(MdlAcklm::AcklmListe(1, QString(), ServiceDb::DbRef(cn)), QString());
    // A missing party typed as "-" and a tax number is added through the card.
    qxrformstest::whenVisible<FrmQxrAcklm>([](FrmQxrAcklm *card) {
        // Only the title is typed. The tax number comes from the search text without its minus, as
        // the last query shows.
        typeIntoCard(*card, QStringLiteral("Ünvanı"), QStringLiteral("Kuzey Tekstil"));
        card->Kmt(1)->click();
    });
    // Starts as true, so the false expected below proves that the call itself reported the party
    // as found.
    bool notFound = true;
    EXPECT_EQ(MdlAcklm::AcklmBul(notFound, QStringLiteral("-7000000007"), true, ServiceDb::DbRef(cn)),
              QStringLiteral("Kuzey Tekstil"));
    EXPECT_FALSE(notFound);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Vergi Sicil No] FROM GNL_Aciklama WHERE [Ünvanı] = ?"),
                               {QStringLiteral("Kuzey Tekstil")}).toString(),
              QStringLiteral("7000000007"));
}

// Tests written with TEST_P run only through an instantiation, so this line is what gives them
// their engines.
QUXOR_ENGINE_SUITE(PartyWindowDataTest);

}  // namespace
