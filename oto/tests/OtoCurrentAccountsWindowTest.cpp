// The current-account window driven as a user drives it: the clients with a
// current account, one chosen loading its movements and balance, two chosen
// emptying the list until "Yenile"; a movement added on its card by Ctrl+Y
// and a changed one keeping its own client; the enabling of tax and closed
// movements; the deletion asked first; the month's accrual answered Yes
// twice; the balance list in the report window and the statement's PDF.
#include "OtoFixture.h"

#include "oto/FrmOtoCari.h"
#include "oto/FrmOtoRapor.h"
#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/core/OtoCariIslem.h"
#include "reports/FrmWQOnIzle.h"
#include "ui/dialogs/FrmWQInputBox.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the window against clients M001 and M002, who have a current account, and M003, who has
// none. SetUp leaves four movements in the cash file, and the tests' balances are sums over them:
// M001 has 100 + 30 + 7 on the debit side (BA 0), M002 has 40 on the credit side (BA 1). Tests
// open the window through open(), pick rows with chooseClients() and goToMovement(), and fill
// cards through card() and type().
class OtoCurrentAccountsWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so the
        // flags are tested here before any file is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The list handler must be in place before gMukSecim runs, because that call takes the
        // office and year from it; the base SetUp left no office chosen, and the connections below
        // depend on the choice.
        listChooses(2024);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        // The flags differ on purpose. M001 also keeps accounting cards and has a fee of 200,
        // which the accrual test expects to find once; M002 has a current account with a fee of 0;
        // M003 must stay out of the client list.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Cari Hesap Kartı], "
                           "[Muhasebe Hesap Kartı], [Muhasebe Ücreti 2] ) VALUES ( 'M001', 'Demir', 'Ali', True, True, 200 ), "
                           "( 'M002', 'Kaya', 'Ece', True, False, 0 ), ( 'M003', 'Uzak', 'Can', False, False, 0 )"));
        messages = std::make_unique<qx::ScriptedMessages>();
        // These two go through cariKartYaz, so each gets a twin in Kasa_Hareket.
        first = post("M001", QDate(2024, 3, 1), 1, 0, 100);
        second = post("M002", QDate(2024, 3, 5), 1, 1, 40);
        // A tax obligation's movement and one before the cash closing day.
        cari = mdlQuxorDB::puCn_ado(7);
        ASSERT_TRUE(cari);
        // Written by plain SQL with fixed RowIDs, so the tests can name 500 and 501, and without
        // cash twins. 500 is the tax movement (Tipi 2, Otomatik 3); 501 is dated 20 December 2023,
        // before the closing day of 31 December 2023 that the base SetUp stores.
        OtoFixture::run(cari, QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu], Tarih, Tipi, BA, Tutar, Otomatik ) "
                                             "VALUES ( 500, 'M001', ?, 2, 0, 30, 3 ), ( 501, 'M001', ?, 1, 0, 7, 0 )"),
                        {QDate(2024, 3, 10), QDate(2023, 12, 20)});
    }
    void TearDown() override
    {
        // The window is destroyed first, while the scripted messages are still installed, and the
        // base tears down the data last.
        window.reset();
        messages.reset();
        OtoFixture::TearDown();
    }
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    // This overload hides the base's run, so statements on another connection have to be written
    // as OtoFixture::run.
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    // Writes a new movement: id goes in as 0 and comes back as the row's RowID. A failure is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    static qint32 post(const char *code, const QDate &day, int tipi, int ba, double amount)
    {
        MdlQuxorGenel::OtoCariHareket m;
        m.mukKod = QString::fromLatin1(code);
        m.tarih = day;
        m.tipi = tipi;
        m.ba = ba;
        m.cariTutar = m.kasaTutar = amount;
        m.aciklama = QStringLiteral("Tahsilat");
        qint32 id = 0;
        QString error;
        EXPECT_TRUE(MdlOto::cariKartYaz(id, m, &error)) << error.toStdString();
        return id;
    }
    // The fixture keeps ownership and the caller gets a plain pointer, valid until TearDown or the
    // next open(). A failed load gives null, so callers assert the result first.
    FrmOtoCari *open()
    {
        window = std::make_unique<FrmOtoCari>();
        if (!window->load())
            return nullptr;
        window->show();
        return window.get();
    }
    // Gives the stored values of one column from top to bottom, not the display texts; row
    // positions in value() count from 1.
    static QStringList column(GridControl *g, const char *key)
    {
        QStringList out;
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            out << g->value(pos, c).toString();
        return out;
    }
    static QString balance(FrmOtoCari *w)
    {
        return w->bakiyeMetni(QStringLiteral("Borç")) + u'|' + w->bakiyeMetni(QStringLiteral("Alacak")) + u'|' +
               w->bakiyeMetni(QStringLiteral("Bakiye"));
    }
    // Makes the first position current, selects them all, then calls the window's selection rule
    // directly. The list must not be empty, because front() is read.
    static void chooseClients(FrmOtoCari *w, const QList<int> &positions)
    {
        w->GridEX1->setRow(positions.front());
        w->GridEX1->selectPositions(positions);
        w->secimKurali();
    }
    static void goToMovement(FrmOtoCari *w, qint32 id)
    {
        // indexOf counts from 0 and gives -1 when the id is not listed, so adding 1 yields a grid
        // position or 0. With 501 at the top the index 0 becomes position 1, while an unlisted id
        // becomes 0 and fails the check below.
        const int at = int(column(w->GridEX2, "RowId").indexOf(QString::number(id))) + 1;
        ASSERT_GT(at, 0) << id;
        w->GridEX2->setRow(at);
        w->GridEX2->selectPositions({at});
        w->cGridEX2->selectionChange();
    }
    // Edits a cell of the card as a user would. The row of editCell counts from 0, unlike setRow,
    // and the column is its view index; false means a missing column or a refused edit.
    static bool type(FrmOtoToolGrid *card, const char *key, const QVariant &v)
    {
        const GridColumn *c = card->GridUbound->columns().item(QString::fromUtf8(key));
        return c && card->GridUbound->editCell(0, card->GridUbound->viewIndexOf(c), v);
    }
    // The shortcut pressed on the movement grid; `act` on the card it opens.
    static bool card(FrmOtoCari *w, QKeySequence keys, const std::function<void(FrmOtoToolGrid *)> &act)
    {
        // The key press blocks while the card is modal, so act runs from the timer inside
        // whenShown. The result is false when no card appeared, and a card still visible after act
        // is closed there, which lets the key press return.
        return whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
                                         [&] { QTest::keySequence(w->GridEX2->tableView(), keys); }, act);
    }
    bool enabled(const char *key) const { return window->action(QString::fromUtf8(key))->isEnabled(); }

    std::unique_ptr<qx::ScriptedMessages> messages;
    std::unique_ptr<FrmOtoCari> window;
    qx::DbConnectionPtr cari;
    // RowIDs of the two posted movements: M001's 100 and M002's 40.
    qint32 first = 0, second = 0;
};

// Follows the list through its three states: one client loaded at once, two clients waiting for
// the button, and one client again.
TEST_P(OtoCurrentAccountsWindow, OneChosenClientLoadsAtOnceAndSeveralWaitForYenile)
{
    FrmOtoCari *w = open();
    ASSERT_TRUE(w);
    saveScreenshot(w, QStringLiteral("FrmOtoCari"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cari Hareketler"));
    EXPECT_EQ(column(w->GridEX1, "Mükellef Kodu"), (QStringList{"M001", "M002"})) << "M003 has no current account";
    // The rows come in date order, not RowID order: 20 December 2023, 1 March and 10 March 2024.
    EXPECT_EQ(column(w->GridEX2, "RowId"), (QStringList{QStringLiteral("501"), QString::number(first), QStringLiteral("500")}));
    // 100 + 30 + 7 = 137 on the debit side and nothing on the credit side.
    EXPECT_EQ(balance(w), QStringLiteral("137,00|0,00|137,00"));
    EXPECT_FALSE(w->CmdRefresh->isEnabled());

    chooseClients(w, {1, 2});
    // With two clients chosen the old rows must go, or M001's movements would stand under a
    // selection they do not match.
    EXPECT_EQ(w->GridEX2->rowCount(), 0);
    EXPECT_TRUE(w->CmdRefresh->isEnabled());
    QTest::mouseClick(w->CmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w->GridEX2->rowCount(), 4);
    // Both clients together: 137 debit less M002's 40 credit leaves 97.
    EXPECT_EQ(balance(w), QStringLiteral("137,00|40,00|97,00"));
    EXPECT_FALSE(w->CmdRefresh->isEnabled());

    chooseClients(w, {2});
    EXPECT_EQ(column(w->GridEX2, "Mükellef Kodu"), (QStringList{"M002"}));
    // A credit balance is shown in parentheses: 0 - 40 gives (40,00).
    EXPECT_EQ(balance(w), QStringLiteral("0,00|40,00|(40,00)"));
    // The cell stores the code M002 but displays the client's name, surname first.
    EXPECT_EQ(w->GridEX2->displayText(1, w->GridEX2->columns().item(QStringLiteral("Mükellef Kodu"))), QStringLiteral("Kaya Ece"));
}

TEST_P(OtoCurrentAccountsWindow, TaxAndClosedMovementsCanNeitherChangeNorGo)
{
    FrmOtoCari *w = open();
    ASSERT_TRUE(w);
    // One ordinary movement and two locked for different reasons, 500 by its kind and 501 by its
    // date.
    const struct {
        qint32 id;
        bool changeable;
    } cases[] = {{first, true}, {500, false}, {501, false}};
    for (const auto &c : cases) {
        goToMovement(w, c.id);
        EXPECT_EQ(enabled("Hareket_Güncelle"), c.changeable) << c.id;
        EXPECT_EQ(enabled("Hareket_Sil"), c.changeable) << c.id;
    }
    // Enter on the tax movement opens nothing.
    goToMovement(w, 500);
    // card() returning false is the expected result here: the key press came back without a card
    // being shown.
    EXPECT_FALSE(card(w, QKeySequence(Qt::Key_Return), [](FrmOtoToolGrid *) {}));

    goToMovement(w, first);
    // The answer is queued before the click, because the question is asked while menuClick runs.
    messages->answer(qx::ResNo);
    w->menuClick(QStringLiteral("Hareket_Sil"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Seçili Kayıt(lar) Silinecek Eminmisiniz?"));
    // The table itself is read, so a refused deletion is proved on the data and not just on the
    // list.
    EXPECT_EQ(OtoFixture::value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket WHERE RowID = ?"), {first}).toInt(), 1);
    messages->answer(qx::ResYes);
    w->menuClick(QStringLiteral("Hareket_Sil"));
    EXPECT_EQ(column(w->GridEX2, "RowId"), (QStringList{"501", "500"}));
    // The two posted movements had a twin each and the two SQL rows none, so one cash row, M002's,
    // must be left.
    EXPECT_EQ(OtoFixture::value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")).toInt(), 1) << "the twin went too";
    // Without the 100, M001 keeps 30 + 7 = 37.
    EXPECT_EQ(balance(w), QStringLiteral("37,00|0,00|37,00"));
}

// Goes through the card three times: a valid new movement after one refused OK, a zero amount that
// must not be written, and a change to a movement whose client is not the current one.
TEST_P(OtoCurrentAccountsWindow, AMovementAddedOnItsCardIsWrittenWithItsTwinAndAChangedOneKeepsItsClient)
{
    FrmOtoCari *w = open();
    ASSERT_TRUE(w);
    QString caption;
    QVariant tipi, karsilik;
    QDate day;
    ASSERT_TRUE(card(w, QKeySequence(Qt::CTRL | Qt::Key_Y), [&](FrmOtoToolGrid *c) {
        // The presets are copied out before anything is typed, since the card is gone when card()
        // returns.
        caption = c->windowTitle();
        tipi = c->value(QStringLiteral("Tipi"));
        karsilik = c->value(QStringLiteral("Karşılık"));
        day = c->value(QStringLiteral("Tarih")).toDate();
        EXPECT_TRUE(type(c, "Tutar", 150.0));
        EXPECT_TRUE(type(c, "Açıklama", QStringLiteral("Nakit tahsilat")));
        EXPECT_TRUE(type(c, "BA", 1));
        // Tipi is still 0 at this first OK, so the card must refuse and stay open; the second OK,
        // after Tipi is set to 1, writes the movement and closes it.
        c->pressOK();
        EXPECT_TRUE(c->isVisible()) << "no type chosen: the card stays";
        EXPECT_EQ(messages->lastText(), QStringLiteral("Hareketin tipini seçiniz."));
        EXPECT_TRUE(type(c, "Tipi", 1));
        c->pressOK();
    }));
    EXPECT_EQ(caption, QStringLiteral("Yeni Cari Hareket")) << messages->lastText().toStdString();
    EXPECT_EQ(tipi.toInt(), 0) << "M001 keeps accounting cards: no type preset";
    EXPECT_EQ(karsilik.toInt(), 2);
    // The expected day depends on when the test runs: in any year after 2024 the card must offer
    // 31 December 2024, the last day of the chosen year, and otherwise the current date.
    EXPECT_EQ(day, QDate::currentDate().year() > 2024 ? QDate(2024, 12, 31) : QDate::currentDate()) << "today in the cash year";
    // The inner join returns a row only if KasaRowId leads to a cash row, so this proves the link
    // as well. The credit movement (BA 1) has its twin on the opposite side (BA 0).
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT C.[Mükellef Kodu], C.BA, C.Tutar, K.Tipi, K.BA FROM Cari_Hareket AS C "
                                                    "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId ) "
                                                    "WHERE C.[Açıklama] = 'Nakit tahsilat'")),
              QStringLiteral("M001|1|150|2|0"));
    // 137 debit less 150 credit is -13, shown as (13,00).
    EXPECT_EQ(balance(w), QStringLiteral("137,00|150,00|(13,00)"));
    EXPECT_EQ(w->GridEX2->rowCount(), 4);

    // An amount of 0: nothing written, the card says why.
    ASSERT_TRUE(card(w, QKeySequence(Qt::CTRL | Qt::Key_Y), [&](FrmOtoToolGrid *c) {
        EXPECT_TRUE(type(c, "Tutar", 0.0));
        EXPECT_TRUE(type(c, "Tipi", 3));
        // This OK is refused and act does nothing more, so it is whenShown that closes the card.
        c->pressOK();
    }));
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Tutar sıfırdan büyük olmalı"))) << messages->lastText().toStdString();
    EXPECT_EQ(w->GridEX2->rowCount(), 4);

    // Both clients listed, M001 current: M002's movement changed stays M002's.
    chooseClients(w, {1, 2});
    QTest::mouseClick(w->CmdRefresh, Qt::LeftButton);
    // Makes M001 the current client without calling the selection rule again, so both clients'
    // movements stay listed.
    w->GridEX1->setRow(1);
    goToMovement(w, second);
    ASSERT_TRUE(card(w, QKeySequence(Qt::CTRL | Qt::Key_G), [&](FrmOtoToolGrid *c) {
        caption = c->windowTitle();
        EXPECT_TRUE(type(c, "Tutar", 45.0));
        c->pressOK();
    }));
    EXPECT_EQ(caption, QStringLiteral("Cari Hareket Güncelle")) << messages->lastText().toStdString();
    // Only the amount was typed. Taking the client from the current row of the client grid would
    // have turned M002 into M001 here.
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT [Mükellef Kodu], Tutar FROM Cari_Hareket WHERE RowID = ?"), {second}),
              QStringLiteral("M002|45"));
}

// Running the same month's accrual again must not double the fees, and refusing the second
// question must write nothing.
TEST_P(OtoCurrentAccountsWindow, TheMonthsAccrualAnsweredYesTwiceListsTheFeesOnce)
{
    FrmOtoCari *w = open();
    ASSERT_TRUE(w);
    for (int run = 0; run < 2; ++run) {
        // Each run asks two questions, so two answers are queued for every click.
        messages->answer(qx::ResYes);
        messages->answer(qx::ResYes);
        w->menuClick(QStringLiteral("Ay03"));
    }
    // M001 is the one client with a current account and a fee, hence a single row of 200 after two
    // runs. The date is stored as a day number, so the expected text is built with dayNumber.
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT [Mükellef Kodu], Tarih, Tutar, [Özel Kod 1] FROM Cari_Hareket "
                                                    "WHERE Otomatik = 2")),
              QStringLiteral("M001|%1|200|03. Ay Tahakkuk").arg(qx::dayNumber(QDate(2024, 3, 1))))
        << "the stored day 1";
    EXPECT_TRUE(column(w->GridEX2, "Açıklama").contains(QStringLiteral("Muhasebe Ücreti")));
    // 137 + 200 = 337; a second accrual row would have given 537.
    EXPECT_EQ(balance(w), QStringLiteral("337,00|0,00|337,00"));
    // No at the second question: nothing changes.
    messages->answer(qx::ResYes);
    messages->answer(qx::ResNo);
    w->menuClick(QStringLiteral("Ay04"));
    // The count of 1 is March's row; April added nothing.
    EXPECT_EQ(OtoFixture::value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket WHERE Otomatik = 2")).toInt(), 1);
}

TEST_P(OtoCurrentAccountsWindow, TheBalanceListOpensInTheReportWindowAndTheStatementPrintsEachClientsCarriedRow)
{
    // Both movements lie before March, so they reach the statement through the carried rows: M001
    // brings 7 + 60 = 67 and M002 brings 25.
    post("M001", QDate(2024, 2, 10), 3, 0, 60);
    post("M002", QDate(2024, 1, 15), 1, 0, 25);
    FrmOtoCari *w = open();
    ASSERT_TRUE(w);
    QStringList listed;
    ASSERT_TRUE(whenShown<FrmOtoRapor>(QStringLiteral("FrmOtoRapor"), [&] { w->menuClick(QStringLiteral("Cari_Bakiye_Listesi")); },
                                       [&](FrmOtoRapor *r) {
                                           EXPECT_EQ(r->windowTitle(), QStringLiteral("Cari Bakiye Listesi"));
                                           listed = column(r->grid(), "Mükellef");
                                           saveScreenshot(r, QStringLiteral("FrmOtoRapor-cariBakiye"));
                                       }));
    // M001 owes 137 + 60 = 197 and is listed; M002 stands at -15.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Demir Ali")})) << "M002 owes nothing (25 - 40)";

    chooseClients(w, {1, 2});
    const QString pdf = QDir(mdlQuxorDB::puMukDir_str()).filePath(QStringLiteral("ekstre.pdf"));
    bool written = false;
    // menuClick does not return until the date box and the preview are closed, so two timers,
    // started beforehand, serve them from inside its event loop.
    QTimer preview;
    QObject::connect(&preview, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<FrmWQOnIzle *>(t); p && p->isVisible() && !written) {
                // The preview is closed whether or not the export succeeded, so menuClick can
                // return; a failed export then shows up in the assertion on written.
                written = p->exportPdfTo(pdf);
                p->closeWindow();
            }
    });
    preview.start(20);
    bool boxed = false;
    QTimer box;
    QObject::connect(&box, &QTimer::timeout, [&] {
        auto *b = qobject_cast<FrmWQInputBox *>(QApplication::activeModalWidget());
        if (boxed || !b || !b->isVisible())
            return;
        // Set before the fields are edited, so a later tick cannot fill in or confirm the box a
        // second time.
        boxed = true;
        // The range is March 2024, which splits the movements into carried ones and listed ones.
        for (const auto &[key, day] : {std::pair{"IlkTarih", QDate(2024, 3, 1)}, std::pair{"SonTarih", QDate(2024, 3, 31)}}) {
            const GridColumn *c = b->GridEX1->columns().item(QString::fromLatin1(key));
            EXPECT_TRUE(c && b->GridEX1->editCell(0, b->GridEX1->viewIndexOf(c), day)) << key;
        }
        b->cmdOK_Click();
    });
    box.start(20);
    w->menuClick(QStringLiteral("Cari_Hesap_Dökümü"));
    box.stop();
    preview.stop();
    ASSERT_TRUE(boxed);
    ASSERT_TRUE(written) << messages->lastText().toStdString();
    QProcess p;
    // Needs the pdftotext tool on the path. The final "-" sends the text to standard output; if
    // the tool cannot start, waitForFinished returns false and the test fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 67,00 and 25,00 are the carried amounts; 100,00 and 40,00 are the movements of 1 and 5
    // March.
    for (const char *want : {"CARİ HESAP DÖKÜMÜ", "01.03.2024 - 31.03.2024", "M001 Demir Ali", "M002 Kaya Ece", "67,00", "25,00",
                             "01.03.2024", "05.03.2024", "100,00", "40,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // One carried row for each of the two clients.
    EXPECT_EQ(text.count(QStringLiteral("Devreden")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("20.12.2023"))) << "before the range: carried, not listed";
}

QUXOR_ENGINE_SUITE_ON(OtoCurrentAccountsWindow, qx::DbEngine::Sqlite);

}  // namespace
