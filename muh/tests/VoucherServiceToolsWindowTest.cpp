// The voucher service modes of the tool frame as a user meets them: opened
// from the ledger's menu keys, driven by clicks and keys, with their
// messages and what they store.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/FrmMuh_Ana.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/FrmWQHesMak.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Opens the tool frame's modes from the ledger's menu and works them as a user would. The frames
// are modal, so what a test does inside one is handed over as a step beforehand and runs while the
// menu call is still waiting; steps for a second card are added inside the first. Card modes are
// driven by column key through cardLine(), list modes through clickCell(), and what was stored is
// read from the database once the frame has closed.
class VoucherServiceTools : public MuhMainWindowFixture
{
protected:
    void SetUp() override
    {
        MuhMainWindowFixture::SetUp();
        // Taken after the base SetUp has opened the book. The assertion stops a test that would
        // otherwise run its SQL on no connection.
        year_ = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(year_);
    }
    void TearDown() override
    {
        // A test's handler refers to that test's local variables, which are gone by now, so it
        // must not stay installed.
        MdlMuhasebe::setAccountPickHandler({});
        // The test's own hold on the year's connection is given up before the base class takes the
        // rest down.
        year_.reset();
        MuhMainWindowFixture::TearDown();
    }

    // A failing statement ends this helper, not the test. The message holds the SQL and the
    // database's error, which explains the checks that fail after it.
    void sql(const qx::DbConnectionPtr &cn, const QString &s, const QVariantList &p = {})
    {
        QString error;
        ASSERT_TRUE(ServiceDb::exec(cn, s, p, &error)) << s.toStdString() << ": " << error.toStdString();
    }
    void sql(const QString &s, const QVariantList &p = {}) { sql(year_, s, p); }
    QVariant value(const qx::DbConnectionPtr &cn, const QString &s) { return ServiceDb::value(cn, s, {}, 0); }

    // Chooses a key of the ledger's menu; the step drives the frame it opens.
    void open(const QString &key, const std::function<void(FrmMuhToolFrame &)> &step, DialogScript &script)
    {
        // Stays false if no frame appears or if the dialog is of another type, so both cases are
        // reported at the end with the menu key.
        bool opened = false;
        // Registered before the menu click, because that click returns only when the frame has
        // closed. The captured references stay valid meanwhile, as this function is still waiting.
        script.then([&](QDialog *d) {
            auto *f = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(f) << d->objectName().toStdString();
            opened = true;
            QApplication::processEvents();
            step(*f);
            // An open frame would keep the menu call below from returning, so the step's result is
            // checked here, inside the dialog's run.
            ensureClosed(f);
        });
        w_->CtlForm1->MenuEmulateClick(key);
        EXPECT_TRUE(opened) << key.toStdString();
    }
    // A frame the step left open fails the test instead of waiting for a user.
    static void ensureClosed(FrmMuhToolFrame *f)
    {
        // A frame that the step closed itself needs nothing more. Otherwise the failure is
        // recorded with the window's title and the frame is closed in code.
        if (!f->isVisible())
            return;
        ADD_FAILURE() << f->windowTitle().toStdString() << " is still open";
        f->FormClosed(0);
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // A key where the user's focus is in the window (the chrome previews it there).
    static void keyIn(QWidget *window, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *focus = QApplication::focusWidget();
        // Focus can be in another window or nowhere; then the key goes to the window itself. The
        // wait above matters because focusWidget() follows the active window.
        key(focus && focus->window() == window ? focus : window, k, m);
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A card's line by its column key: a double click edits it (or turns a tick).
    static void cardLine(FrmMuhToolFrame &f, const QString &colKey, bool dbl = true)
    {
        GridControl &g = *f.grid(1);
        GridCardView *card = g.cardView();
        // The line number on the card is the column's index in the column cache. An unknown key
        // leaves 0, the first line, so the key must be one of the card's columns.
        int line = 0;
        for (int i = 0; i < g.colCache().size(); ++i)
            if (g.colCache().at(i).col->key() == colKey)
                line = i;
        if (dbl)
            QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
        else
            QTest::mouseClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
        QApplication::processEvents();
    }
    // Sends the characters to the given editor as text without a key code, so Turkish letters
    // arrive unchanged. It adds to what the editor holds; a caller that wants to replace the text
    // selects it first.
    static void type(QWidget *w, const QString &text)
    {
        ASSERT_TRUE(w) << "no editor is open";
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
        QApplication::processEvents();
    }
    // Rows count from 1 here. An empty grid gives an empty list, which the filter check relies on.
    static QStringList column(FrmMuhToolFrame &f, const QString &colKey)
    {
        QStringList out;
        for (int r = 1; r <= f.cGridEX(1)->rowCount(); ++r)
            out << f.cGridEX(1)->valueRC(r, colKey).toString();
        return out;
    }
    static QTableView *view(FrmMuhToolFrame &f) { return f.grid(1)->tableView(); }
    // Unlike cardLine(), this works on the table view. It does not scroll, so the cell must
    // already be in view. For a double click the single click goes first and makes the row
    // current.
    static void clickCell(FrmMuhToolFrame &f, int pos, const QString &colKey, bool dbl = false)
    {
        GridControl &g = *f.grid(1);
        QTableView *v = g.tableView();
        const QModelIndex ix = g.model()->index(g.modelRowOf(pos), g.viewIndexOf(g.columns().item(colKey)));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        if (dbl)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
    }

    // The connection to the year's book, held from SetUp to TearDown.
    qx::DbConnectionPtr year_;
};

TEST_F(VoucherServiceTools, LineMergeFromTheMenuMergesTheImportedJournal)
{
    // The voucher carries 201 as its source program and 60 on both sides, to match the lines
    // entered next.
    sql(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program], [Borç], [Alacak] ) "
                       "VALUES ( 1, -1, ?, 4, 201, 60, 60 )"),
        {qx::dayNumber(QDate(2024, 5, 2))});
    // Three credit lines alike in account, side and description, with 10, 20 and 30. They make one
    // line of 60, while the debit line of account 120 stays as it is.
    for (int i = 1; i <= 3; ++i)
        sql(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama] ) "
                           "VALUES ( ?, 1, '600', 1, ?, 'SATIŞ' )"),
            {10 + i, 10.0 * i});
    sql(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( 20, 1, '120', 0, 60 )"));
    DialogScript script;
    open(QStringLiteral("Fiş_İçeriği_Birleştirme"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiş İçeriği Birleştirme"));
        GridControl &g = *f.grid(1);
        // The card proposes the first and last day of the book's year, so the voucher of 2 May is
        // in range without typing a date.
        EXPECT_EQ(g.displayText(1, g.columns().item(QStringLiteral("İlk Tarih"))), QStringLiteral("01.01.2024"));
        EXPECT_EQ(g.displayText(1, g.columns().item(QStringLiteral("Son Tarih"))), QStringLiteral("31.12.2024"));
        QPushButton *cmd = f.button(QStringLiteral("FSB_Cmd"));
        ASSERT_TRUE(cmd);
        EXPECT_TRUE(cmd->isEnabled());
        // Without a source the button cannot start a run.
        cardLine(f, QStringLiteral("KY_XML"));
        EXPECT_FALSE(cmd->isEnabled());
        // The second double click turns the tick back on, which the run below needs.
        cardLine(f, QStringLiteral("KY_XML"));
        EXPECT_TRUE(cmd->isEnabled());
        saveScreenshot(&f, QStringLiteral("fis_birlestir.png"));
        // One box covers both runs, so its count goes on from 1 to 2. It has to exist before the
        // click, since the message appears while the click is being handled.
        MdlWQForm::ScriptedMsgBox box;
        click(cmd);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("Toplam 3 Satır, 1 satırda birleştirildi."));
        // A second run on the same data finds nothing: the merged line has no equal left.
        click(cmd);
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box.calls().last().content, QStringLiteral("Birleştirilecek kayıt bulunamadı."));
        key(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }, script);
    // Four lines were entered. The three alike became one, which leaves 2, and its amount is 10 +
    // 20 + 30.
    EXPECT_EQ(value(year_, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 2);
    EXPECT_EQ(value(year_, QStringLiteral("SELECT Tutar FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '600'")).toDouble(), 60.0);
}

// Covers both uses of one frame: from the menu it keeps the descriptions, from a voucher it lets
// the user choose one. The first part adds a journal description through the card; the second asks
// for vouchers of type 2 and 3 and checks what comes back.
TEST_F(VoucherServiceTools, HeaderDescriptionsAreAddedOnTheirCardAndChosenForAVoucher)
{
    DialogScript script;
    open(QStringLiteral("Fiş_Başlık_Açıklama_İşlemleri"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiş Başlık Açıklama İşlemleri"));
        EXPECT_TRUE(f.action(QStringLiteral("SEC_Muk"))->isVisible());  // keeping: the taxpayer switch
        EXPECT_FALSE(f.action(QStringLiteral("LST_Guncelle"))->isEnabled());
        for (const char *k : {"FAL_ACL", "FAL_TAH", "FAL_TDY", "FAL_MAH", "FAL_KPN"})
            EXPECT_TRUE(f.action(QString::fromUtf8(k))->isChecked()) << k;
        // Ctrl+E: a new card with every type ticked; OK waits for a text.
        script.then([&](QDialog *d) {
            auto *card = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(card);
            EXPECT_EQ(card->FormTip(), 11);
            QApplication::processEvents();
            QPushButton *ok = card->button(QStringLiteral("FAC_CmdOK"));
            // A new card has its types ticked but no text, and the text is what OK still needs.
            EXPECT_FALSE(ok->isEnabled());
            cardLine(*card, QStringLiteral("Açıklama"));
            type(card->grid(1)->cardView()->editor(), QStringLiteral("Kira tahakkuku"));
            key(card->grid(1)->cardView()->editor(), Qt::Key_Return);
            // Unticks four of the five types. The one left is the journal voucher, which the list
            // then shows as <MAH>.
            for (const char *t : {"Açılış Fişi", "Tahsil Fişi", "Tediye Fişi", "Kapanış Fişi"})
                cardLine(*card, QString::fromUtf8(t));
            EXPECT_TRUE(ok->isEnabled());
            saveScreenshot(card, QStringLiteral("fis_aciklama_kart.png"));
            // The card's own key for OK: the card closes and its row is in the list afterwards.
            keyIn(card, Qt::Key_T, Qt::ControlModifier);
            EXPECT_FALSE(card->isVisible());
            ensureClosed(card);
        });
        // Opens the card and waits in it until the step above has closed it, so the list can be
        // checked on the next lines.
        keyIn(&f, Qt::Key_E, Qt::ControlModifier);
        f.activateWindow();
        EXPECT_EQ(column(f, QStringLiteral("Açıklama")), QStringList{QStringLiteral("Kira tahakkuku")});
        EXPECT_EQ(column(f, QStringLiteral("Fişler")), QStringList{QStringLiteral("<MAH>")});
        EXPECT_TRUE(f.action(QStringLiteral("LST_Sil"))->isEnabled());
        saveScreenshot(&f, QStringLiteral("fis_aciklama.png"));
        // Unticking the journal filter hides it.
        f.menuClick(QStringLiteral("FAL_MAH"));
        // The tick is cleared in code and the key sent again so that the frame filters by the
        // cleared state. The one row belongs to journal vouchers alone, so the list is then empty.
        f.action(QStringLiteral("FAL_MAH"))->setChecked(false);
        f.menuClick(QStringLiteral("FAL_MAH"));
        EXPECT_TRUE(column(f, QStringLiteral("Açıklama")).isEmpty());
        key(&f, Qt::Key_Escape);
    }, script);
    // Entered directly, for collection vouchers. The table now holds one <MAH> and one <TAH> row,
    // so a list by voucher type must leave one of them out.
    sql(QStringLiteral("INSERT INTO MUH_YAAcklm ( [Açıklama], [Özel Kod 1], [Fişler] ) VALUES ( 'Tahsilat', 'K1', '<TAH>' )"));

    // The voucher editor's description button: a collection voucher lists only
    // the collection descriptions; Enter takes the row with its codes.
    QString text, k1, k2, k3;
    DialogScript pick;
    pick.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhToolFrame *>(d);
        ASSERT_TRUE(f);
        QApplication::processEvents();
        // The taxpayer switch belongs to keeping the list and is hidden when the frame is opened
        // to choose.
        EXPECT_FALSE(f->action(QStringLiteral("SEC_Muk"))->isVisible());
        EXPECT_EQ(column(*f, QStringLiteral("Açıklama")), QStringList{QStringLiteral("Tahsilat")});
        key(view(*f), Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        ensureClosed(f);
    });
    // Type 2 asks for the collection descriptions. The call waits for the step above, returns true
    // and fills the text and codes of the row taken with Enter.
    EXPECT_TRUE(MdlMuhasebe::puFisAciklamaSec_bln(w_.get(), 2, text, k1, k2, k3));
    EXPECT_EQ(text, QStringLiteral("Tahsilat"));
    EXPECT_EQ(k1, QStringLiteral("K1"));

    // A payment voucher finds none; Enter on the empty list does nothing.
    DialogScript none;
    none.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhToolFrame *>(d);
        ASSERT_TRUE(f);
        QApplication::processEvents();
        EXPECT_EQ(f->cGridEX(1)->rowCount(), 0);
        key(view(*f), Qt::Key_Return);
        // Enter found no row to take and must not close the frame as if one had been chosen;
        // Escape then leaves it.
        EXPECT_TRUE(f->isVisible());
        key(f, Qt::Key_Escape);
        ensureClosed(f);
    });
    // Given a value beforehand to show that leaving without a choice returns false and keeps the
    // caller's text.
    text = QStringLiteral("önceki");
    EXPECT_FALSE(MdlMuhasebe::puFisAciklamaSec_bln(w_.get(), 3, text, k1, k2, k3));
    EXPECT_EQ(text, QStringLiteral("önceki"));
}

// Follows the number of types: 8 at the start, 9 after one is added, 8 again when it is deleted.
// In between it tries what must not work: editing a system type's name, using a name twice and
// deleting a system type.
TEST_F(VoucherServiceTools, DocumentTypesAddOnTheCardAndKeepTheSystemTypes)
{
    // The document types are in the definitions database, not in the year's book, hence a
    // connection of its own.
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    DialogScript script;
    open(QStringLiteral("Evrak_Türü_İşlemleri"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Evrak Türü İşlemleri"));
        EXPECT_EQ(column(f, QStringLiteral("Adı")).size(), 8);
        // This mode shows its own add command and hides the frame's general one.
        EXPECT_TRUE(f.action(QStringLiteral("ETL_Ekle"))->isVisible());
        EXPECT_FALSE(f.action(QStringLiteral("LST_Ekle"))->isVisible());
        // Fatura's card: its name and e-ledger type are locked; a cancel stores nothing.
        script.then([&](QDialog *d) {
            auto *card = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(card);
            QApplication::processEvents();
            EXPECT_EQ(card->windowTitle(), QStringLiteral("Evrak Türü Düzenleme İşlemleri"));
            // A system type's card locks the name and the e-ledger type but leaves the VAT column
            // open. The new type's card below has its name open.
            EXPECT_FALSE(card->cGridEX(1)->colSelectable(QStringLiteral("Adı")));
            EXPECT_FALSE(card->cGridEX(1)->colSelectable(QStringLiteral("E-Defter")));
            EXPECT_TRUE(card->cGridEX(1)->colSelectable(QStringLiteral("Kdv")));
            EXPECT_EQ(card->cGridEX(1)->valueC(QStringLiteral("E-Defter")).toString(), QStringLiteral("invoice"));
            saveScreenshot(card, QStringLiteral("evrak_turu_kart.png"));
            click(card->button(QStringLiteral("ETC_CmdCncl")));
            ensureClosed(card);
        });
        // The double click opens the card and returns when the step registered above it has
        // cancelled it.
        clickCell(f, 1, QStringLiteral("Adı"), true);
        // Ctrl+Y: a new type; a name in use keeps the card open.
        script.then([&](QDialog *d) {
            auto *card = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(card);
            QApplication::processEvents();
            EXPECT_TRUE(card->cGridEX(1)->colSelectable(QStringLiteral("Adı")));
            // A new type starts as "other", where the system type above holds "invoice".
            EXPECT_EQ(card->cGridEX(1)->valueC(QStringLiteral("E-Defter")).toString(), QStringLiteral("other"));
            cardLine(*card, QStringLiteral("Adı"));
            // Written in small letters on purpose: the system type is Fatura, so the refusal shows
            // that the comparison ignores case.
            type(card->grid(1)->cardView()->editor(), QStringLiteral("fatura"));
            key(card->grid(1)->cardView()->editor(), Qt::Key_Return);
            {
                // The box lives in this block alone, for the one message expected. The card must
                // survive the refusal so that the name can be corrected.
                MdlWQForm::ScriptedMsgBox box;
                click(card->button(QStringLiteral("ETC_CmdOK")));
                ASSERT_EQ(box.count(), 1);
                EXPECT_EQ(box.calls().first().content, QStringLiteral("Bu ad daha önce kullanılmış!.."));
            }
            EXPECT_TRUE(card->isVisible());
            cardLine(*card, QStringLiteral("Adı"));
            QWidget *ed = card->grid(1)->cardView()->editor();
            ASSERT_TRUE(ed);
            // The editor opens with the refused name in it. Selecting it all makes the new name
            // replace it; otherwise the two would be joined.
            key(ed, Qt::Key_A, Qt::ControlModifier);
            type(ed, QStringLiteral("Dekont"));
            key(ed, Qt::Key_Return);
            click(card->button(QStringLiteral("ETC_CmdOK")));
            EXPECT_FALSE(card->isVisible());
            ensureClosed(card);
        });
        keyIn(&f, Qt::Key_Y, Qt::ControlModifier);
        f.activateWindow();
        EXPECT_EQ(column(f, QStringLiteral("Adı")).size(), 9);
        // The list stands on the type just added.
        EXPECT_EQ(f.cGridEX(1)->valueC(QStringLiteral("Adı")).toString(), QStringLiteral("Dekont"));
        saveScreenshot(&f, QStringLiteral("evrak_turu.png"));
        // Deleting a system type is refused; the user's own goes after both questions.
        clickCell(f, 1, QStringLiteral("Adı"));
        {
            MdlWQForm::ScriptedMsgBox box;
            keyIn(&f, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
            // One message and no question: the system type is refused before any confirmation is
            // asked.
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QStringLiteral("İlgili kayıt(lar) silinemez!.."));
        }
        // Moves to the added type by its Ref, which is 100 here, because its place in the list is
        // not assumed.
        f.cGridEX(1)->rebindFindRow(100, QStringLiteral("Ref"));
        {
            MdlWQForm::ScriptedMsgBox box;
            // One answer for each of the two questions, laid ready before the key that asks them.
            box.answer(6);
            box.answer(6);
            keyIn(&f, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(box.count(), 2);
        }
        EXPECT_EQ(column(f, QStringLiteral("Adı")).size(), 8);
        key(&f, Qt::Key_Escape);
    }, script);
    // Asked of the database itself, so the type is gone from the table and not merely from the
    // list.
    EXPECT_EQ(value(defs, QStringLiteral("SELECT COUNT(*) FROM GNL_EvrakTur WHERE [Adı] = 'Dekont'")).toInt(), 0);
}

TEST_F(VoucherServiceTools, TransferCodesTakeOnlyDetailAccountsAndTheLastDeleteDisablesIt)
{
    // 320 is a main account (0) and 320.01 a detail account under it (-1). The transfer code takes
    // the second kind alone.
    sql(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '320', 'SATICILAR', 0 ), "
                       "( '320.01', 'SATICI A', -1 )"));
    sql(QStringLiteral("INSERT INTO TRF_Cari_Kod ( [Kod], [Qux Program Seri No] ) VALUES ( 'C-001', 'QX-7' )"));
    // What the account picker returns, in order: first the main account, which must be refused,
    // then the detail account. One entry is used up per call, so F8 may be pressed twice and no
    // more.
    QStringList picks{QStringLiteral("320"), QStringLiteral("320.01")};
    MdlMuhasebe::setAccountPickHandler([&](const MdlMuhasebe::AccountPickRequest &) { return picks.takeFirst(); });
    DialogScript script;
    open(QStringLiteral("TransferCariKodlar"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Transfer Cari Kod İşlemleri"));
        EXPECT_TRUE(f.action(QStringLiteral("TCK_Sil"))->isEnabled());
        {
            // The frame's calculator key (Ctrl+F9) opens the calculator.
            MdlWQForm::ScriptedMsgBox box;
            bool opened = false;
            // The calculator runs in an event loop of its own, one level deeper than this one. The
            // level noted here lets the timer tell that loop from the event handling in keyIn(),
            // where it can also fire.
            const int base = QThread::currentThread()->loopLevel();
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QThread::currentThread()->loopLevel() <= base)
                    return;  // only from the calculator's own loop
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (auto *c = qobject_cast<FrmWQHesMak *>(t); c && c->isVisible()) {
                        opened = true;
                        closer.stop();
                        // Ends the calculator's loop, so the key call below returns.
                        c->done(QDialog::Rejected);
                    }
            });
            closer.start(10);
            keyIn(&f, Qt::Key_F9, Qt::ControlModifier);
            // Needed if the calculator never appeared; the timer would otherwise keep firing and
            // could act on a later window.
            closer.stop();
            EXPECT_TRUE(opened);
            // The box is there to catch a message the key might raise; none is expected.
            EXPECT_EQ(box.count(), 0);
            QApplication::setActiveWindow(&f);  // back to the frame, as the window manager does
        }
        QTableView *v = view(f);
        // F8 fills the account of the current cell, so the debit account's column is chosen first.
        clickCell(f, 1, QStringLiteral("Hesap Kod (B)"));
        {
            MdlWQForm::ScriptedMsgBox box;
            // The picker returns 320, a main account: the message appears and the cell is not
            // filled. The next F8 gets 320.01.
            key(v, Qt::Key_F8);
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QStringLiteral("muavin düzeyinde seçilmelidir!."));
        }
        key(v, Qt::Key_F8);
        EXPECT_EQ(f.cGridEX(1)->valueC(QStringLiteral("Hesap Kod (B)")).toString(), QStringLiteral("320.01"));
        saveScreenshot(&f, QStringLiteral("transfer_cari.png"));
        {
            MdlWQForm::ScriptedMsgBox box;
            box.answer(6);
            key(v, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QStringLiteral("'C-001' kodlu kart silinecek emin misiniz?"));
        }
        // That was the single row, so the list is empty and the delete command has nothing to act
        // on.
        EXPECT_EQ(f.cGridEX(1)->rowCount(), 0);
        EXPECT_FALSE(f.action(QStringLiteral("TCK_Sil"))->isEnabled());
        key(&f, Qt::Key_Escape);
    }, script);
    EXPECT_EQ(value(year_, QStringLiteral("SELECT COUNT(*) FROM TRF_Cari_Kod")).toInt(), 0);
}

// Changes the header descriptions alone, and uses a text in which Turkish capitals differ from the
// usual ones.
TEST_F(VoucherServiceTools, DescriptionFormattingAsksTheOptionsThenRewritesTheYear)
{
    sql(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES ( 1, -1, ?, 'ışık izmir' )"),
        {qx::dayNumber(QDate(2024, 3, 1))});
    // The line holds the same text as the header. It must stay in small letters, which proves that
    // each kind of description follows its own mode.
    sql(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Açıklama], [Evrak No] ) VALUES ( 1, 1, 'ışık izmir', 'a1' )"));
    // Declared outside the step because the closing message may come after the frame is gone,
    // while open() is still waiting.
    MdlWQForm::ScriptedMsgBox done;
    DialogScript script;
    open(QStringLiteral("AçıklamaBicimlendirme"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Açıklama Biçimlendirme"));
        QPushButton *ok = f.button(QStringLiteral("ACF_CmdOK"));
        EXPECT_FALSE(ok->isEnabled());  // every mode 0
        // The header list option opens up only when a mode is chosen for the header descriptions,
        // as checked below.
        EXPECT_FALSE(f.cGridEX(1)->colSelectable(QStringLiteral("macAckList")));
        // "BÜYÜK HARF" from the header descriptions' drop-down.
        cardLine(f, QStringLiteral("macAck"));
        QWidget *ed = f.grid(1)->cardView()->editor();
        ASSERT_TRUE(ed);
        auto *combo = qobject_cast<QComboBox *>(ed);
        ASSERT_TRUE(combo);
        // Typing the first letters finds the entry in the drop-down and Return takes it, which
        // stores mode 1.
        QTest::keyClicks(combo, QStringLiteral("BÜ"));
        key(combo, Qt::Key_Return);
        EXPECT_EQ(f.cGridEX(1)->valueC(QStringLiteral("macAck")).toInt(), 1);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(f.cGridEX(1)->colSelectable(QStringLiteral("macAckList")));
        saveScreenshot(&f, QStringLiteral("aciklama_bicim.png"));
        click(ok);
        EXPECT_FALSE(f.isVisible());
    }, script);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.calls().first().content, QStringLiteral("Açıklama biçimlendirme işlemi tamamlandı."));
    EXPECT_EQ(value(year_, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")).toString(), QStringLiteral("IŞIK İZMİR"));
    EXPECT_EQ(value(year_, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeDetay")).toString(), QStringLiteral("ışık izmir"));
}

}  // namespace
