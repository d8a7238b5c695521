// The stages window driven as a user drives it: a declaration typed into its
// card from Enter on the row, the row leaving the waiting list and the
// statistics following; with "Tümü" the done row greyed with its image and
// "TAMAM" off; a late collection's card carrying the surcharge, its postings
// written and cancelled again; a tax type without accruals disabling
// "Verilecek" and the window falling back to "Yazılacak".
#include "OtoFixture.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/FrmOtoVrgIslem.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/MdlOto_VergiTakip.h"
#include "ui/dialogs/FrmWQInputBox.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

// Two clients and two tax types are seeded for March 2024, then the stages window is driven by
// key, menu and card and checked twice: on what it shows and on the rows it wrote. SetUp chooses
// the office first, because the seeding and the SQL helpers work on the connection that choice
// opens. A test opens the window for one tax, acts on a row's card from a callback while the card
// is up, and reads the outcome after the card has closed. The grid's current row carries over
// between steps, so a search for a client comes before the steps that act on its row.
class OtoStagesWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure or a skip inside the base SetUp returns from that function alone, so the
        // flags are asked here; without this the seeding would run with no office behind it.
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The answer of the office list is set before the selection runs, since gMukSecim asks for
        // it at once. The year connection used by the lines below exists from then on.
        listChooses(2024);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        // The working month is set before a window opens: the seeded rows carry Ay 3, and the
        // expected caption "03 - Mart" and due date 26.03.2024 follow from it.
        mdlQuxorDB::puAySet(3);
        // The two taxes differ where the tests need it. GIB-0015 has the 1047 duty at 18.55 and a
        // late surcharge, while SGK2 has neither and serves as the tax without accruals.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi, [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi], "
                           "[1047 - Damga Vergisi], [1047 - Varsayılan Tutar], [Gecikme Zammı] ) "
                           "VALUES ( 'GIB-0015', 'KDV', 1, 26, 26, 4, True, 18.55, True ), ( 'SGK2', 'SGK Primi', 2, 26, 26, 4, False, 0, False )"));
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı] ) VALUES ( 'M001', 'Demir', 'Ali' ), "
                           "( 'M002', 'Kaya', 'Ece' )"));
        // Each tax gets one row per client. ISTahsilat_Odeme is -1 for M001 and 0 for M002, which
        // is why M002 never reaches the collection list. The statement has two placeholders, so
        // the code is bound twice.
        for (const char *tax : {"GIB-0015", "SGK2"})
            run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme ) "
                               "VALUES ( 'M001', ?, 3, -1, -1 ), ( 'M002', ?, 3, -1, 0 )"),
                {QString::fromUtf8(tax), QString::fromUtf8(tax)});
    }
    // Asked for anew on each use instead of being kept in a field, so the helpers follow whatever
    // year connection the broker holds at that moment.
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    // This pair hides the fixture's functions of the same names. A test that reads another
    // database, such as the one behind puCn_ado(7), has to write OtoFixture::rows with its
    // connection.
    QString rows(const QString &sql, const QVariantList &p = {}) { return OtoFixture::rows(year(), sql, p); }
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    std::unique_ptr<FrmOtoVrgIslem> open(const char *tax)
    {
        // The tax code is set before load(), which fills the window for it. A failed load gives
        // back null, so callers assert on the pointer before they use it.
        auto w = std::make_unique<FrmOtoVrgIslem>();
        w->setVergiKod(QString::fromUtf8(tax));
        if (!w->load())
            return nullptr;
        w->show();
        return w;
    }
    static void type(FrmOtoToolGrid *card, const char *key, const QVariant &v)
    {
        // The column is found by key and turned into its view index, so the tests do not depend on
        // the column order. A missing key fails here but returns from this helper alone; the
        // caller's next lines still run.
        const GridColumn *c = card->GridUbound->columns().item(QString::fromUtf8(key));
        ASSERT_TRUE(c) << key;
        (void)card->GridUbound->editCell(0, card->GridUbound->viewIndexOf(c), v);
    }
    // Enter on the grid's current row, as the user presses it; `act` on the card.
    static bool enter(FrmOtoVrgIslem *w, const std::function<void(FrmOtoToolGrid *)> &act)
    {
        // The result tells whether a card came up, and the tests use it both ways: true for a
        // waiting row, false for a done one. The key goes to the inner table view, which must have
        // the wanted row current.
        return whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
                                         [&] { QTest::keyClick(w->grid()->tableView(), Qt::Key_Return); },
                                         act);
    }
    static QStringList codes(FrmOtoVrgIslem *w)
    {
        // Positions run from 1 to rowCount() inclusive. The codes come in grid order, so comparing
        // with a list checks the order of the rows as well as which ones are there.
        QStringList out;
        GridControl *g = w->grid();
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            out << g->value(pos, g->columns().item(QStringLiteral("Mükellef Kodu"))).toString();
        return out;
    }
    static QString stats(FrmOtoVrgIslem *w)
    {
        // Done, waiting and total, then the bar's text. With one of two clients declared this
        // reads "1/1/2 % 50".
        return w->LblIslenen->text() + u'/' + w->LblIslenecek->text() + u'/' + w->LblToplam->text() + u' ' + w->PBar1->format();
    }
};

TEST_P(OtoStagesWindow, ADeclarationTypedIntoItsCardLeavesTheWaitingListAndStaysGreyedUnderTumu)
{
    auto w = open("GIB-0015");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vergi Takip İşlemleri ' Yazılacak '"));
    EXPECT_EQ(w->durumMetni(), QStringLiteral("[ Vergi : GIB-0015 - KDV ] - [ Dönem : 03 - Mart ]"));
    EXPECT_EQ(w->LblOdeTrh->text(), QStringLiteral("26.03.2024"));
    EXPECT_EQ(codes(w.get()), (QStringList{"M001", "M002"}));
    EXPECT_EQ(stats(w.get()), QStringLiteral("0/2/2 % 0"));
    EXPECT_FALSE(w->KmtTahsil->isVisible()) << "Borçlandır only in the collection";

    // Starts at a value the card cannot be expected to show, so the check below cannot pass on a
    // total that was never read.
    double total = -1;
    QStringList shown;
    ASSERT_TRUE(enter(w.get(), [&](FrmOtoToolGrid *card) {
        // A valid cell rectangle is taken as the sign that the field is on the card. The 1048 duty
        // is asked for as well, so that its absence is proved and not just assumed.
        for (const char *k : {"Tutar", "1047 - Damga Vergisi", "1048 - Damga Vergisi", "Toplam"})
            if (card->cardCellRect(QString::fromUtf8(k)).isValid())
                shown << QString::fromUtf8(k);
        type(card, "Tutar", 1000.0);
        // Read after the amount is typed and before OK, so it shows the card adding up by itself:
        // 1000 + 18.55 = 1018.55.
        total = card->value(QStringLiteral("Toplam")).toDouble();
        card->pressOK();
    }));
    EXPECT_EQ(shown, (QStringList{"Tutar", "1047 - Damga Vergisi", "Toplam"})) << "the tax type has only the 1047 duty";
    EXPECT_DOUBLE_EQ(total, 1018.55);
    // True is stored as -1. The declaration sets its own flag and both amounts, while ISTahakkuk
    // stays 0 because the accrual is a later stage.
    EXPECT_EQ(rows(QStringLiteral("SELECT ISBeyan, [Beyan Tutar], [Beyan Tutar 1047], ISTahakkuk FROM Vergi_Hareketleri "
                                  "WHERE [Mükellef Kodu] = 'M001' AND [Vergi Kodu] = 'GIB-0015' AND Ay = 3")),
              QStringLiteral("-1|1000|18.55|0"));
    EXPECT_EQ(codes(w.get()), (QStringList{"M002"}));
    EXPECT_EQ(stats(w.get()), QStringLiteral("1/1/2 % 50"));

    // Shows done rows beside the waiting ones, so M001 comes back into the list without a change
    // to its data.
    w->action(QStringLiteral("Tümü"))->trigger();
    EXPECT_EQ(codes(w.get()), (QStringList{"M001", "M002"}));
    // The search also makes M001 the current row; the position read next, the state of the buttons
    // and the Enter pressed further down all depend on that.
    ASSERT_TRUE(w->gridWrapper()->findQuick_bln(QStringLiteral("Mükellef Kodu"), 0, QStringLiteral("M001")));
    const int pos = w->grid()->row();
    EXPECT_EQ(w->grid()->value(pos, w->grid()->columns().item(QStringLiteral("Icon"))).toInt(), 2);
    ASSERT_TRUE(w->grid()->rowStyle(pos));
    EXPECT_EQ(w->grid()->rowStyle(pos)->key, QStringLiteral("Disable"));
    EXPECT_FALSE(w->Kmt->isEnabled()) << "a done row is not completed again";
    EXPECT_TRUE(w->action(QStringLiteral("İşlem_İptal"))->isEnabled());
    EXPECT_FALSE(enter(w.get(), [](FrmOtoToolGrid *) {})) << "Enter does nothing on a done row";
    saveScreenshot(w.get(), QStringLiteral("FrmOtoVrgIslem"));
    w->FormClosed(0);
}

TEST_P(OtoStagesWindow, ALateCollectionsCardCarriesTheSurchargeAndItsPostingsGoWithTheCancellation)
{
    // Declaration and accrual are written straight to the table, so M001 stands ready for
    // collection without going through the two earlier cards.
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = -1, ISTahakkuk = -1, [Beyan Tutar] = 1000, [Beyan Tutar 1047] = 18.55 "
                       "WHERE [Mükellef Kodu] = 'M001' AND [Vergi Kodu] = 'GIB-0015'"));
    auto w = open("GIB-0015");
    ASSERT_TRUE(w);
    w->menuClick(QStringLiteral("Islem_Tah"));
    EXPECT_EQ(w->asama(), 3);
    EXPECT_TRUE(w->KmtTahsil->isVisible());
    EXPECT_EQ(codes(w.get()), (QStringList{"M001"})) << "the self-paying client is never collected";
    double principal = 0, raised = 0, total = 0, onTime = 0;
    QDate repaired;
    // The values are copied out while the card is open, since it cannot be relied on after
    // pressOK. They are checked once enter() has returned.
    ASSERT_TRUE(enter(w.get(), [&](FrmOtoToolGrid *card) {
        principal = card->value(QStringLiteral("Tutar1")).toDouble();
        // Taken before the date is touched, so it holds the surcharge up to the date the card
        // opened with. It exceeds 1000 when that date lies past 26.03.2024.
        raised = card->value(QStringLiteral("Tutar")).toDouble();
        saveScreenshot(card, QStringLiteral("FrmOtoVrgIslem-tahsilat"));
        // A day of the year before is repaired into the working year, before the due date.
        type(card, "Tarih", QStringLiteral("22.03.2023"));
        // Read back from the cell, not from the typed text: 22.03.2023 has become 22.03.2024, four
        // days before the due date, so the amount read next is back to the bare 1000.
        repaired = card->value(QStringLiteral("Tarih")).toDate();
        onTime = card->value(QStringLiteral("Tutar")).toDouble();
        type(card, "No", QStringLiteral("T-7"));
        total = card->value(QStringLiteral("Toplam")).toDouble();
        card->pressOK();
    }));
    EXPECT_DOUBLE_EQ(principal, 1000);
    EXPECT_GT(raised, 1000) << "raised from the due date 26.03.2024 to the card's date";
    EXPECT_EQ(repaired, QDate(2024, 3, 22)) << "the working year's day";
    EXPECT_DOUBLE_EQ(onTime, 1000) << "no surcharge before the due date";
    EXPECT_DOUBLE_EQ(total, 1018.55);
    // The last two columns hold the RowIDs of the two account postings, 1 for the counter entry
    // and 2 for the movement. The cancellation has to find both again.
    EXPECT_EQ(rows(QStringLiteral("SELECT ISTahsilat, [Tahsilat No], [Tahsilat Cari Karşılık Id], [Tahsilat Cari Hareket Id] "
                                  "FROM Vergi_Hareketleri WHERE [Mükellef Kodu] = 'M001' AND [Vergi Kodu] = 'GIB-0015'")),
              QStringLiteral("-1|T-7|1|2"));
    // The account and cash postings lie in another database than the year's rows, hence a second
    // connection and the qualified calls.
    const qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    // Two postings of the same amount with opposite BA, 0 and 1, so the client's account balances
    // out at 1018.55 against 1018.55.
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT RowID, Tipi, BA, Tutar FROM Cari_Hareket ORDER BY RowID")),
              QStringLiteral("1|2|0|1018.55;2|4|1|%1").arg(total));
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT BA, Tutar FROM Kasa_Hareket")), QStringLiteral("0|%1").arg(total));
    EXPECT_TRUE(codes(w.get()).isEmpty());

    w->action(QStringLiteral("Tümü"))->trigger();
    // A fatal check, because the cancellation below acts on the current row and would mean nothing
    // on an empty list.
    ASSERT_EQ(codes(w.get()), (QStringList{"M001"}));
    {
        // The Yes is queued before the menu is pressed, as the question comes up inside menuClick.
        // The braces end the scripted answers as soon as the cancellation is over.
        qx::ScriptedMessages answers;
        answers.answer(qx::ResYes);
        w->menuClick(QStringLiteral("İşlem_İptal"));
        EXPECT_EQ(answers.lastText(), QStringLiteral("İlgili İşlem ve Bağlantılı Tüm İşlemler İptal Edilecek Eminmisiniz"));
    }
    // Both account postings and the cash posting must go; one left behind would keep money booked
    // for a collection that no longer exists.
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")), QStringLiteral("0"));
    EXPECT_EQ(OtoFixture::rows(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")), QStringLiteral("0"));
    EXPECT_TRUE(w->Kmt->isEnabled()) << "the row waits again";
    w->FormClosed(0);
}

TEST_P(OtoStagesWindow, ATaxWithoutAccrualsDisablesVerilecekAndTheWindowFallsBackToYazilacak)
{
    // Opened on the tax that has accruals, so stage 2 can be reached at all before the tax is
    // changed.
    auto w = open("GIB-0015");
    ASSERT_TRUE(w);
    w->menuClick(QStringLiteral("Islem_Ver"));
    EXPECT_EQ(w->asama(), 2);
    // Setting the code on an open window is followed by prIslemYenile(), after which the stage is
    // checked: 2 does not exist for SGK2, so it falls back to 1.
    w->setVergiKod(QStringLiteral("SGK2"));
    w->prIslemYenile();
    EXPECT_EQ(w->asama(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vergi Takip İşlemleri ' Yazılacak '"));
    EXPECT_TRUE(w->action(QStringLiteral("Islem_Yaz"))->isChecked());
    EXPECT_FALSE(w->panel()->itemEnabled(QStringLiteral("Islem_Ver")));
    EXPECT_EQ(codes(w.get()), (QStringList{"M001", "M002"}));
    ASSERT_TRUE(enter(w.get(), [&](FrmOtoToolGrid *card) {
        type(card, "Tutar", 250.0);
        card->pressOK();
    }));
    // With no accrual stage to wait for, the declaration marks the accrual done itself and leaves
    // a fixed explanation in its place.
    EXPECT_EQ(rows(QStringLiteral("SELECT ISTahakkuk, [Tahakkuk Açıklama] FROM Vergi_Hareketleri "
                                  "WHERE [Mükellef Kodu] = 'M001' AND [Vergi Kodu] = 'SGK2'")),
              QStringLiteral("-1|İlgili Vergi Tahakkuku Yok"));
    w->FormClosed(0);
}

// Every item of the window's menus, its task panel and the row's popup:
// each opens a window, shows a message, marks a state or is greyed; none is
// silent. The windows they open are closed as they come.
TEST_P(OtoStagesWindow, EveryEntryOpensShowsMarksOrIsGreyed)
{
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = -1, [Beyan Tutar] = 100 WHERE [Mükellef Kodu] = 'M001' AND [Vergi Kodu] = 'GIB-0015'"));
    auto w = open("GIB-0015");
    ASSERT_TRUE(w);
    w->action(QStringLiteral("Tümü"))->trigger();  // the done row current: its popup has "İşlem İptal"
    ASSERT_TRUE(w->gridWrapper()->findQuick_bln(QStringLiteral("Mükellef Kodu"), 0, QStringLiteral("M001")));
    // A snapshot of what a press may change: title, stage, done count, number of rows and each
    // checkable action. Two equal snapshots mean the press left no mark on the window.
    const auto state = [&w] {
        QStringList s{w->windowTitle(), QString::number(w->asama()), w->LblIslenen->text(), QString::number(w->grid()->rowCount())};
        for (QAction *a : w->findChildren<QAction *>())
            if (a->isCheckable())
                s << (a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        return s.join(u'|');
    };
    QStringList silent, greyed, reacted;
    // Presses one entry and sorts it as reacted or silent. The window is compared before and
    // after, and windows, messages and boxes that came up meanwhile are counted too.
    const auto probe = [&](const QString &name, const std::function<void()> &press, QAction *item = nullptr) {
        const QString before = state();
        QStringList opened;
        qx::ScriptedMessages messages;
        // A question is answered No, so that probing the cancellation shows its message but leaves
        // the seeded row as it is for the entries that follow.
        messages.answer(qx::ResNo);
        MdlWQForm::ScriptedMsgBox box;
        box.answer(7);
        QTimer driver;
        // A press may open a modal window and not return until it closes. The timer still fires
        // inside that window's event loop, notes the window and closes it, so press() can come
        // back.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t != w.get() && t->isVisible() && !qobject_cast<QMenu *>(t) && t->isWindow()) {
                    opened << t->objectName();
                    if (auto *d = qobject_cast<QDialog *>(t))
                        d->reject();
                    else
                        t->close();
                }
        });
        driver.start(20);
        press();
        driver.stop();
        // The stage shown chosen again stays marked.
        const bool marked = item && item->isCheckable() && item->isChecked();
        // Silent means that all five signs are missing: no window, no message, no box, no changed
        // state and no mark on the item itself.
        if (opened.isEmpty() && messages.count() == 0 && box.count() == 0 && state() == before && !marked)
            silent << name;
        else
            reacted << name;
    };
    // Entries without text, separators and actions that just open a submenu have nothing to press.
    // Whether an entry is greyed is asked when its turn comes, as earlier presses may have changed
    // it.
    for (QAction *a : w->findChildren<QAction *>()) {
        if (a->text().isEmpty() || a->isSeparator() || a->menu())
            continue;
        if (!a->isEnabled()) {
            greyed << a->text();
            continue;
        }
        // An on/off item marks by its own state: pressed twice it is as it was.
        probe(a->text(), [a] { a->trigger(); }, a);
        // The probe has just switched "Tümü" off, which would take the done row out of the list.
        // It is switched on again so the remaining entries meet the same row.
        if (a->isCheckable() && a->text().startsWith(QStringLiteral("Tümü")) && !a->isChecked())
            a->trigger();
    }
    // The task panel repeats the four stages under the same keys as the menu. Here they are
    // clicked with the mouse, to prove the panel's own wiring.
    for (int s = 1; s <= 4; ++s) {
        const QString key = MdlOto::asamaAnahtari(s);
        if (QWidget *item = w->panelWidget(key); item && w->panel()->itemEnabled(key))
            probe(QStringLiteral("panel: ") + key, [item] { QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center()); });
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral(", ")).toStdString();
    // A lower bound, because the check on silent entries would also pass if nearly everything were
    // greyed and nothing had been pressed.
    EXPECT_GE(reacted.size(), 14) << reacted.join(QStringLiteral(", ")).toStdString();
    w->FormClosed(0);
}

// "Vergi Tutarı Kopyalama" from the main window's key: the box's OK follows
// its rule while the months and ticks change; the question names the tax
// and months; February takes January's declarations.
TEST_P(OtoStagesWindow, TheAmountCopyBoxRulesItsOkAndCopiesJanuaryIntoFebruary)
{
    // M001 gets a declared January of 750 and an open February, one source row and one target row
    // for the copy.
    run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme, ISBeyan, [Beyan Tutar] ) "
                       "VALUES ( 'M001', 'GIB-0015', 1, -1, -1, -1, 750 ), ( 'M001', 'GIB-0015', 2, -1, -1, 0, 0 )"));
    QStringList okStates;
    // Both start at the opposite of what is expected, so the checks fail if the box was never
    // driven.
    bool yazAfterVer = false, verAfterYaz = true;
    qx::ScriptedMessages messages;
    messages.answer(qx::ResYes);
    MdlWQForm::ScriptedMsgBox box;
    bool shown = false;
    QTimer driver;
    // The copy call does not return while its box is open, so the box is worked from a timer that
    // fires during that call.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        FrmWQInputBox *b = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<FrmWQInputBox *>(t); x && x->isVisible())
                b = x;
        // The timer keeps ticking every 20 ms; the flag lets the steps run once, on the first tick
        // that finds the box visible.
        if (!b || shown)
            return;
        shown = true;
        // The steps sit in a lambda of their own, so that leaving it early would still reach the
        // OK press below and let the blocking call return.
        [&] {
            GridControl *g = b->GridEX1;
            const auto set = [&](const char *key, const QVariant &v) {
                const GridColumn *c = g->columns().item(QString::fromUtf8(key));
                ASSERT_TRUE(c) << key;
                (void)g->editCell(0, g->viewIndexOf(c), v);
            };
            set("Vergi", QStringLiteral("GIB-0015"));
            set("Ay1", 2);
            set("Ay2", 2);
            // The four states read "0101": months 2 and 2 give 0, months 1 and 2 give 1, clearing
            // Yaz gives 0, and ticking Ver gives 1 again.
            okStates << (b->cmdOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            set("Ay1", 1);
            okStates << (b->cmdOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            set("Yaz", false);
            // Read after Yaz was cleared, before Ver is set by hand, so it shows the box's own
            // rule at work and not the test's input.
            verAfterYaz = b->gridEX->valueC(QStringLiteral("Ver")).toBool();
            okStates << (b->cmdOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            set("Ver", true);
            yazAfterVer = b->gridEX->valueC(QStringLiteral("Yaz")).toBool();
            okStates << (b->cmdOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
        }();
        b->cmdOK_Click();
    });
    driver.start(20);
    OtoPencere::OTO_VergiTutarKopyala();
    driver.stop();
    ASSERT_TRUE(shown);
    EXPECT_EQ(okStates.join(QString()), QStringLiteral("0101")) << "the same month, then months apart, nothing ticked, Verildi";
    EXPECT_FALSE(verAfterYaz) << "clearing Yazıldı clears Verildi";
    EXPECT_TRUE(yazAfterVer) << "Verildi ticks Yazıldı";
    ASSERT_GE(messages.count(), 1);
    // The question speaks in names, not codes: GIB-0015 appears as KDV, month 1 as Ocak and month
    // 2 as Şubat.
    EXPECT_EQ(messages.shown().front().text,
              QStringLiteral("Vergi : KDV\r\nKaynak Ay : Ocak\r\nHedef Ay : Şubat\r\nOnaylıyor musunuz?"));
    // February started with ISBeyan 0 and amount 0, so -1 and 750 can have come from January's row
    // alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT ISBeyan, [Beyan Tutar] FROM Vergi_Hareketleri WHERE [Mükellef Kodu] = 'M001' "
                                  "AND [Vergi Kodu] = 'GIB-0015' AND Ay = 2")),
              QStringLiteral("-1|750"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().front().content, QStringLiteral("Vergi Tutarı Kopyalama İşlemi Tamamlandı."));
}

QUXOR_ENGINE_SUITE_ON(OtoStagesWindow, qx::DbEngine::Sqlite);

}  // namespace
