// The ledger card of a year file: the firm, accountant and e-service cards
// saved into MUH_Firma with the passwords enciphered, the rents with their
// contracts under the window's one transaction, the permission items, the
// account check of a rent, and a confirmed cancel that leaves the file as
// it was.
#include "MuhFixture.h"

#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/frmMuhMukUpdate.h"
#include "qxrforms/FrmQxrSmBilgi.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives the ledger card through simulated clicks and typing, then reads the year file back with
// SQL to see what a save or a cancel left there. SetUp seeds the 2019 file and opens one
// connection, cn, which the card and the checks share; openCard hands it to a new window.
// Questions raised by the card are answered through the scripted messages, so a test sets its
// answer before the click that asks. The firm and rents helpers turn the stored state into short
// strings to compare, such as "1,2/1,2" for two rents and two contracts.
class TaxpayerCard : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be checked here before its folders are used.
        if (HasFatalFailure())
            return;
        // Set again for each test, so the last test can lower the rights to 0, 0 without affecting
        // the others of this fixture.
        MuhRun::setRights(31, 1);
        messages = std::make_unique<qx::ScriptedMessages>();
        file = mukDir() + yearFileName(2019);
        cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        // Account 770 is a group (Muavin Hesap False) and 770.01 a detail account. Rent 1 has
        // contract 1, rent 2 has no contract, and contract 2 points at rent 9, which does not
        // exist. The unmatched rows are deliberate: a save of the rent page is expected to drop
        // both.
        for (const char *sql : {"INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı], [Muavin Hesap]) VALUES ('770', 'GENEL YÖNETİM', False)",
                                "INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı], [Muavin Hesap]) VALUES ('770.01', 'KİRA GİDERİ', True)",
                                "INSERT INTO MUH_KiraAna (rowId, [Açıklama], [Gider Hesabı (B)]) VALUES (1, 'Depo kirası', '770.01')",
                                "INSERT INTO MUH_KiraDetay (RowID, KiraID, Tutar) VALUES (1, 1, 1500)",
                                "INSERT INTO MUH_KiraAna (rowId, [Açıklama]) VALUES (2, 'Sözleşmesiz')",
                                "INSERT INTO MUH_KiraDetay (RowID, KiraID, Tutar) VALUES (2, 9, 700)"}) {
            QString e;
            ASSERT_TRUE(ServiceDb::exec(cn, QString::fromUtf8(sql), {}, &e)) << sql << e.toStdString();
        }
        // Taken before a card is open, because the card moves the shared working year to its own;
        // the first test checks that closing brings this value back.
        keptYear = mdlQuxorDB::puYil_int();
    }
    void TearDown() override
    {
        // The window goes first because it works on cn, and closing the connection under it would
        // leave it holding a closed one. GoogleTest runs TearDown even after a fatal failure in
        // SetUp, so cn may still be null here.
        w.reset();
        if (cn)
            cn->close();
        messages.reset();
        MuhFixture::TearDown();
    }
    // Year, caption and connection are handed over before load(), which reads the file. The ASSERT
    // leaves this helper only: a test calling it goes on to its next line.
    void openCard()
    {
        // On a second call the new window is constructed before the assignment destroys the
        // earlier one.
        w = std::make_unique<frmMuhMukUpdate>();
        w->setPupYear(2019);
        w->setPupCaption(QStringLiteral("Örnek Ticaret A.Ş - 2019"));
        w->setPupCNmuk(cn);
        ASSERT_TRUE(w->load());
        w->show();
        w->activateWindow();
        // Qt gives keyboard focus to widgets of the active window, so typing has to wait for the
        // activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get())) << "the window never became active";
    }
    // Gives the zero-based line of a field on a card, counting visible columns while the column
    // collection itself starts at 1. With A visible, B hidden and C visible, A gives 0 and C gives
    // 1. Pass the key of a visible column: the key is compared before visibility, so hidden B
    // would also give 1. An unknown key gives -1.
    static int lineOf(GridControl *g, const QString &key)
    {
        int line = 0;
        for (int i = 1; i <= g->columns().count(); ++i) {
            if (g->columns().item(i)->key() == key)
                return line;
            if (g->columns().item(i)->visible())
                ++line;
        }
        return -1;
    }
    // A column name cannot be a bound parameter, so it is placed in the statement, in brackets
    // because the names hold spaces. There is no WHERE: the table is read as holding the one firm.
    QString firm(const QString &field)
    {
        return ServiceDb::value(cn, QStringLiteral("SELECT [%1] FROM MUH_Firma").arg(field)).toString();
    }
    // Rent ids stand before the slash and contract ids after it, both sorted so the text is
    // stable. The seeded file gives "1,2/1,2", one rent with one contract gives "1/1", and two
    // empty tables give "/".
    QString rents()
    {
        QStringList out;
        for (const char *sql : {"SELECT rowId FROM MUH_KiraAna ORDER BY rowId", "SELECT RowID FROM MUH_KiraDetay ORDER BY RowID"}) {
            const ServiceDb::Rows r = ServiceDb::query(cn, QString::fromUtf8(sql));
            QStringList ids;
            for (const QVariantList &row : r.rows)
                ids << row.value(0).toString();
            out << ids.join(u',');
        }
        return out.join(u'/');
    }
    void trigger(const QString &key)
    {
        QAction *a = w->action(key);
        ASSERT_TRUE(a) << key.toStdString();
        a->trigger();
        // Lets work that the action queued finish before the caller checks the result.
        QApplication::processEvents();
    }
    std::unique_ptr<frmMuhMukUpdate> w;
    std::unique_ptr<qx::ScriptedMessages> messages;
    qx::DbConnectionPtr cn;
    QString file;
    int keptYear = 0;
};

TEST_F(TaxpayerCard, OpeningAndClosingWithoutAChangeAsksNothingAndLeavesTheYear)
{
    openCard();
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2019);
    EXPECT_EQ(w->tabs()->count(), 4);
    EXPECT_FALSE(w->okButton()->isEnabled());
    EXPECT_EQ(w->wrapper(0)->valueC(QStringLiteral("Adı")).toString(), taxpayer());
    const char *shots[] = {"mukellef_karti_1_mukellef.png", "mukellef_karti_2_smmm.png", "mukellef_karti_3_edevlet.png",
                           "mukellef_karti_4_kira.png"};
    // Events are processed after each change of tab so that the page is laid out and painted
    // before its picture is taken.
    for (int t = 0; t < 4; ++t) {
        w->tabs()->setCurrentIndex(t);
        QApplication::processEvents();
        saveScreenshot(w.get(), QString::fromUtf8(shots[t]));
    }
    // Read-only at first: the four permission items start unticked.
    EXPECT_FALSE(w->rentGrid()->allowEdit());
    EXPECT_FALSE(w->rentGrid()->allowAddNew());
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(mdlQuxorDB::puYil_int(), keptYear);
    // Closing without a save does not tidy the file: the unmatched rent 2 and contract 2 are still
    // there.
    EXPECT_EQ(rents(), QStringLiteral("1,2/1,2"));
}

// The period dates show as dates, not as the day numbers they are kept as,
// and a save writes the same day numbers back.
TEST_F(TaxpayerCard, DatesShowAsDatesAndAreSavedAsTheyWere)
{
    // Written before the card opens, since load() is what brings the values into the grid.
    ASSERT_TRUE(cn->exec(QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?, [Son Tarih] = ?, [Resmi Döküm Tarihi] = ?"),
                         {qx::dayNumber(QDate(2019, 1, 1)), qx::dayNumber(QDate(2019, 12, 31)), qx::dayNumber(QDate(2019, 6, 30))}));
    openCard();
    GridControl *g = w->wrapper(0)->gridObject();
    for (const auto &[key, shown] : {std::pair{"İlk Tarih", "01.01.2019"}, std::pair{"Son Tarih", "31.12.2019"},
                                     std::pair{"Resmi Döküm Tarihi", "30.06.2019"}}) {
        GridColumn *c = g->columns().item(QString::fromUtf8(key));
        ASSERT_TRUE(c) << key;
        EXPECT_EQ(g->displayText(1, c), QString::fromUtf8(shown)) << key;
    }
    // A taller window lets more lines of the card fit into the picture.
    w->resize(w->width(), 1000);
    QApplication::processEvents();
    saveScreenshot(w.get(), QStringLiteral("mukellef_karti_tarihler.png"));
    // A change elsewhere on the card saves the dates as the day numbers they were.
    typeCardLine(g->cardView(), lineOf(g, QStringLiteral("Ticaret Sicil No")), QStringLiteral("654321"));
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(firm(QStringLiteral("Ticaret Sicil No")), QStringLiteral("654321"));
    EXPECT_EQ(firm(QStringLiteral("İlk Tarih")).toDouble(), qx::dayNumber(QDate(2019, 1, 1)));
    EXPECT_EQ(firm(QStringLiteral("Resmi Döküm Tarihi")).toDouble(), qx::dayNumber(QDate(2019, 6, 30)));
}

TEST_F(TaxpayerCard, TheCardsAreSavedWithThePasswordsEnciphered)
{
    openCard();
    GridControl *firmCard = w->grid(0);
    typeCardLine(firmCard->cardView(), lineOf(firmCard, QStringLiteral("Ticaret Sicil No")), QStringLiteral("123456"));
    EXPECT_TRUE(w->okButton()->isEnabled());
    // The page has to be the current one before typing, because widgets on a hidden tab cannot
    // take the keyboard focus.
    w->tabs()->setCurrentIndex(1);
    GridControl *sm = w->grid(1);
    typeCardLine(sm->cardView(), lineOf(sm, QStringLiteral("SM Soyadı")), QStringLiteral("Kaya"));
    w->tabs()->setCurrentIndex(2);
    GridControl *e = w->grid(2);
    // The e-ledger login is locked until an integrator is chosen.
    EXPECT_FALSE(w->wrapper(2)->colSelectable(QStringLiteral("fld_00_edefterPasswordæ")));
    typeCardLine(e->cardView(), lineOf(e, QStringLiteral("Parola")), QStringLiteral("gizli-123"));
    // The mark replaces the typed text as soon as the cell is left, before anything is saved.
    EXPECT_EQ(w->wrapper(2)->valueC(QStringLiteral("Parola")).toString(), frmMuhMukUpdate::keptMark());
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(firm(QStringLiteral("Ticaret Sicil No")), QStringLiteral("123456"));
    EXPECT_EQ(firm(QStringLiteral("SM Soyadı")), QStringLiteral("Kaya"));
    // Three checks belong together: something was stored, it does not hold the plain text, and
    // deciphering gives back exactly what was typed.
    const QString stored = firm(QStringLiteral("Parola"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli")));
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(stored), QStringLiteral("gizli-123"));
    EXPECT_EQ(firm(QStringLiteral("Adı")), taxpayer());
    // The rent page was not touched, so this save keeps the unmatched rows, unlike the save in the
    // rent test.
    EXPECT_EQ(rents(), QStringLiteral("1,2/1,2"));
    // Opened again, the kept password shows only its mark.
    openCard();
    EXPECT_EQ(w->wrapper(2)->valueC(QStringLiteral("Parola")).toString(), frmMuhMukUpdate::keptMark());
}

TEST_F(TaxpayerCard, RentPermissionsAndTheAccountCheck)
{
    openCard();
    w->tabs()->setCurrentIndex(3);
    GridControl *rent = w->rentGrid();
    ASSERT_EQ(rent->itemCount(), 2);
    // The contract grid follows the current rent. Rent 1 has one contract; contract 2 names rent 9
    // and so is not among them.
    rent->setRow(1);
    QApplication::processEvents();
    EXPECT_EQ(w->contractGrid()->itemCount(), 1);
    // With only the new-rent item existing rents stay read-only.
    trigger(QStringLiteral("page04_kiraNew"));
    EXPECT_TRUE(rent->allowAddNew());
    EXPECT_FALSE(rent->allowEdit());
    EXPECT_FALSE(w->action(QStringLiteral("page04_kiraDelete"))->isEnabled());
    // The permissions add up: new rents were allowed by the previous item, and this one opens the
    // existing rows and the delete item as well.
    trigger(QStringLiteral("page04_kiraUpdate"));
    EXPECT_TRUE(rent->allowEdit());
    // A group account is refused in the cell with its message; a detail one is taken.
    typeInto(*rent, 1, QStringLiteral("Gider Hesabı (B)"), QStringLiteral("770"));
    // Code 770 is in the chart of accounts, yet it gets the "not found" message because it is a
    // group and not a detail account. The cell then returns to its earlier 770.01.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Bu kod hesap planında bulunamadı!..."));
    EXPECT_EQ(rent->value(1, rent->columns().item(QStringLiteral("Gider Hesabı (B)"))).toString(), QStringLiteral("770.01"));
    EXPECT_TRUE(w->action(QStringLiteral("page04_kiraDelete"))->isEnabled());
    typeInto(*rent, 1, QStringLiteral("Kdv Hesabı (B)"), QStringLiteral("770.01"));
    ASSERT_TRUE(w->okButton()->isEnabled());
    // The rent without contracts and the contract without its rent go at save.
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rents(), QStringLiteral("1/1"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Kdv Hesabı (B)] FROM MUH_KiraAna WHERE rowId = 1")).toString(),
              QStringLiteral("770.01"));
}

TEST_F(TaxpayerCard, AConfirmedCancelPutsBackADeletedRentWithItsContracts)
{
    openCard();
    w->tabs()->setCurrentIndex(3);
    trigger(QStringLiteral("page04_kiraUpdate"));
    w->rentGrid()->setRow(1);
    // The question comes up inside the trigger call, so the answer must be ready beforehand.
    messages->answer(qx::ResYes);
    trigger(QStringLiteral("page04_kiraDelete"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("seçili 'kira' silinecek emin misiniz?"));
    // The row leaves the grid at once, while the deletion stays pending until the window is saved
    // or cancelled.
    EXPECT_EQ(w->rentGrid()->itemCount(), 1);
    EXPECT_TRUE(w->okButton()->isEnabled());
    // No keeps the window open with the change pending.
    messages->answer(qx::ResNo);
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    messages->answer(qx::ResYes);
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Değişiklikler iptal edilecek emin misiniz?"));
    EXPECT_FALSE(w->isVisible());
    // Contract 1 is back along with rent 1, and the unmatched rows are also as seeded, since a
    // cancel does no tidying.
    EXPECT_EQ(rents(), QStringLiteral("1,2/1,2"));
}

// The office's accountant records are entries of the card's menu: one copies
// the record into the accountant card, its passwords staying behind.
TEST_F(TaxpayerCard, AnAccountantEntryCopiesTheRecordWithoutItsPasswords)
{
    QString e;
    // The record must exist before the card opens, as the menu entries are made from the records
    // found then.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3),
                                QStringLiteral("INSERT INTO SMM_Bilgileri ([SM Kullanıcı Kodu], [SM Adı], [SM Soyadı], "
                                               "[SM Vergi Sicil No], [SM Parola]) VALUES ('AY01', 'Ayşe', 'Yılmaz', '1234567890', 'x')"),
                                {}, &e))
        << e.toStdString();
    openCard();
    ASSERT_TRUE(w->action(QStringLiteral("ortakBilgi")));
    ASSERT_TRUE(w->action(QStringLiteral("faydalaniciBilgi")));
    ASSERT_TRUE(w->action(QStringLiteral("SM_Islem")));
    // The key of an entry is "SM" followed by the record's user code, so code AY01 gives SMAY01.
    QAction *entry = w->action(QStringLiteral("SMAY01"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Ayşe Yılmaz"));
    trigger(QStringLiteral("SMAY01"));
    EXPECT_EQ(w->wrapper(1)->valueC(QStringLiteral("SM Soyadı")).toString(), QStringLiteral("Yılmaz"));
    EXPECT_TRUE(w->wrapper(2)->valueC(QStringLiteral("Parola")).toString().isEmpty());
    ASSERT_TRUE(w->okButton()->isEnabled());
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_EQ(firm(QStringLiteral("SM Vergi Sicil No")), QStringLiteral("1234567890"));
    EXPECT_EQ(firm(QStringLiteral("SM Kullanıcı Kodu")), QStringLiteral("AY01"));
    EXPECT_TRUE(firm(QStringLiteral("Parola")).isEmpty());
}

// Runs `step` on the accountants' window of that kind once it shows modally:
// its opener may let pending events run before it shows it. After ten
// seconds whatever modal window is open is closed, so the test cannot hang.
void onAccountants(int smmType, std::function<void(FrmQxrSmBilgi *)> step)
{
    auto *t = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, started, smmType, step] {
        // The list and the single-record card are the same class, so the kind tells them apart.
        // The active modal widget is the topmost one, which lets a wait for the card run while the
        // list is still open beneath it.
        auto *w = qobject_cast<FrmQxrSmBilgi *>(QApplication::activeModalWidget());
        if (w && w->smmType() == smmType && w->isVisible()) {
            // Stopped before the step runs, because the step may open another modal window whose
            // event loop would fire this timer again and repeat the step.
            t->stop();
            t->deleteLater();
            step(w);
        } else if (started->elapsed() > 10000) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "the accountants' window (" << smmType << ") never showed";
            // Closing the window ends its modal loop, so the call that opened it returns and the
            // test can finish with the failure recorded.
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        }
    });
    t->start();
}

// "SM_Islem" opens the office's accountant records (the ledger libraries'
// card, with the document-service fields); once it closes, the card's menu
// lists the records as they now are, each once.
TEST_F(TaxpayerCard, TheAccountantRecordsOpenFromTheCardAndItsMenuListsThemAfterwards)
{
    openCard();
    EXPECT_EQ(w->action(QStringLiteral("SMK7")), nullptr);
    // The checks inside the callbacks count for nothing if a window never shows, so these flags
    // prove that both steps ran to their end.
    bool listed = false, carded = false;
    // Registered before the click further down, which does not return until the list is closed.
    // The card's step is nested for the same reason: it must be waiting before "Yeni" is clicked.
    onAccountants(0, [&](FrmQxrSmBilgi *list) {
        EXPECT_EQ(list->listWrapper()->ubItemCount(), 0);
        onAccountants(1, [&](FrmQxrSmBilgi *card) {
            GridControl *g = card->gridCard();
            EXPECT_TRUE(g->columns().item(QStringLiteral("mihsap user")));
            typeCardLine(g->cardView(), lineOf(g, QStringLiteral("SM Kullanıcı Kodu")), QStringLiteral("K7"));
            typeCardLine(g->cardView(), lineOf(g, QStringLiteral("SM Adı")), QStringLiteral("Gül"));
            typeCardLine(g->cardView(), lineOf(g, QStringLiteral("SM Soyadı")), QStringLiteral("Şahin"));
            saveScreenshot(card, QStringLiteral("mukellef_karti_smmm_kart.png"));
            QTest::mouseClick(card->cmdCardOk(), Qt::LeftButton);
            carded = card->smmOK();
            // If the card refused the save it would still be open and its modal loop would block
            // the test, so it is closed here; the list gets the same treatment below.
            if (card->isVisible())
                card->close();
        });
        // "Yeni" of the window's menu bar, as a person clicks it.
        auto *bar = list->findChild<QMenuBar *>();
        QAction *neu = list->menuAction(QStringLiteral("lst_new"));
        if (bar && neu)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(neu).center());
        // The click returns after the card has closed, so the list should already show the new
        // record.
        EXPECT_EQ(list->listWrapper()->ubItemCount(), 1);
        saveScreenshot(list, QStringLiteral("mukellef_karti_smmm_listesi.png"));
        listed = true;
        QTest::keyClick(list, Qt::Key_Escape);
        if (list->isVisible())
            list->close();
    });
    w->chrome()->clickItem(w->action(QStringLiteral("SM_Islem")));
    QApplication::processEvents();
    EXPECT_TRUE(listed);
    EXPECT_TRUE(carded);
    QAction *entry = w->action(QStringLiteral("SMK7"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Gül Şahin"));
    EXPECT_GT(w->chrome()->itemOf(entry), 0);
    int islem = 0;
    // Actions are counted only if they hold a place in the menu, so one left over as a child of
    // the window after the menu is rebuilt does not count. A result of 2 would mean the rebuild
    // had added the item twice.
    for (QAction *a : w->findChildren<QAction *>())
        if (a->objectName() == QLatin1String("SM_Islem") && w->chrome()->itemOf(a) > 0)
            ++islem;
    EXPECT_EQ(islem, 1);
    // The new entry works as the others: it copies the record into the card.
    w->chrome()->clickItem(entry);
    QApplication::processEvents();
    EXPECT_EQ(w->wrapper(1)->valueC(QStringLiteral("SM Soyadı")).toString(), QStringLiteral("Şahin"));
}

TEST_F(TaxpayerCard, WithoutTheWriteRightTheCardIsNotSaved)
{
    MuhRun::setRights(0, 0);
    // The refusal arrives through this message box and not through the fixture's scripted
    // messages, so it needs its own recorder.
    MdlWQForm::ScriptedMsgBox box;
    openCard();
    GridControl *firmCard = w->grid(0);
    typeCardLine(firmCard->cardView(), lineOf(firmCard, QStringLiteral("Ticaret Sicil No")), QStringLiteral("999"));
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.startsWith(QStringLiteral("Bu işlem için yetkiniz bulunmuyor.")));
    // The refused save left the edit pending, so closing asks for confirmation first; Yes discards
    // the 999 and the field stays empty in the file.
    messages->answer(qx::ResYes);
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(firm(QStringLiteral("Ticaret Sicil No")).isEmpty());
}

}  // namespace
