// The document wizard with real key events: an empty list, a document staged
// through the template entry in document mode (with the stock movements of
// its amount), its lines, edits and deletion, and the bulk posting through
// the selection dialog with its stored choices and interval lock.

#include "MuhFixture.h"
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhEvrakSih.h"
#include "muh/FrmMuhSihGiris.h"
#include "muh/FrmMuhStkHareket.h"
#include "muh/FrmMuhToolFrame.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

// Sends the key and lets queued events run, so a list or a detail grid filled later is up to date
// when the next line reads it.
void esKey(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
}

// The cases run for the engines of the suite instantiated below. Documents reach TMP_EvrakSih in
// two ways: typed through the template that SetUp writes, or put there directly by stage when a
// test is about the list or the posting. The wizard is then opened on that state, so what it reads
// at loading must be written before open.
class EvrakSih : public quxor::testing::OnEngines<MuhFixture>
{
protected:
    // Builds the base year first and stops if that failed, as the statements below need its
    // connection.
    void SetUp() override
    {
        MuhFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The parent codes carry 0 and the codes used on document lines carry -1. A fatal failure
        // inside voucherContext would otherwise end only that helper, so it is passed on.
        ASSERT_NO_FATAL_FAILURE(voucherContext({{"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1},
                                                {"191", "İNDİRİLECEK KDV", 0}, {"191.01", "KDV %20", -1},
                                                {"153", "TİCARİ MALLAR", 0}, {"153.01", "MAL A", -1},
                                                {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1}},
                                               QStringLiteral("Alış")));
        // A document template of group 1: the typed amount, its VAT and the seller.
        yearExec(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Evrak Tipi], [Evrak Türü] ) "
                                "VALUES ( 1, 'Mal Alışı', 1, 1, 0 )"));
        // The number in braces names an earlier line. For a typed amount of 1000 the second line
        // gives 1000*20/100 = 200 and the third 1000+200 = 1200, so the two lines with BA 0 equal
        // the one with BA 1. Only the goods line carries stock.
        const struct
        {
            int row;
            const char *code;
            int ba;
            const char *deger;
            bool stok;
        } lines[] = {{1, "153.01", 0, "Mal Bedeli", true}, {2, "191.01", 0, "={1}*20/100", false}, {3, "320.01", 1, "={1}+{2}", false}};
        // The flag is bound as -1 for true, the way the other yes/no columns of these tables are
        // filled here.
        for (const auto &l : lines)
            yearExec(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], BA, [Değer], Stok ) "
                                    "VALUES ( ?, 1, True, ?, ?, ?, ? )"),
                     {l.row, QString::fromUtf8(l.code), l.ba, QString::fromUtf8(l.deger), l.stok ? -1 : 0});
        // The stock window refers to items by code, so the item typed there has to exist.
        yearExec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( 'KALEM', 'Kurşun kalem', 'Adet' )"));
    }
    // Finds the card line through its column key, so a test does not depend on the position of a
    // field, which changes with what the template shows.
    static void type(FrmMuhSihGiris &s, const QString &colKey, const QString &text)
    {
        typeCardLine(s.card()->cardView(), s.card()->viewIndexOf(s.card()->columns().item(colKey)), text);
    }
    // A document staged as the posting run finds it: two lines on 770.01/320.01.
    static void stage(int doc, int group, const QDate &date, const char *desc)
    {
        // Row numbers are made from the document number: document 1 gets 10 and 11, document 2
        // gets 20 and 21. Tests use this to address a single line. Both lines carry 100, one on
        // each side, so the document balances.
        for (int side = 0; side < 2; ++side)
            yearExec(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], "
                                    "[Açıklama], [Evrak Tipi], Stok, BA, Tutar ) VALUES ( ?, ?, ?, ?, 0, ?, ?, ?, False, ?, 100 )"),
                     {doc * 10 + side, doc, qint32(qx::dayNumber(date)), side == 0 ? QStringLiteral("770.01") : QStringLiteral("320.01"),
                      QStringLiteral("E-%1").arg(doc), QString::fromUtf8(desc), group, side});
    }
    // Loads before showing, as the callers read the list right after. EXPECT is used because an
    // ASSERT cannot stand in a function that returns a value. The caller owns the window.
    static std::unique_ptr<FrmMuhEvrakSih> open()
    {
        auto w = std::make_unique<FrmMuhEvrakSih>();
        EXPECT_TRUE(w->load());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
};

// Empty, the wizard says so and cannot post. A document entered through its
// template (Ctrl+E, the amount's stock movements from its button, F5) is
// staged whole with its movements, listed and selected; the card clears the
// amount and the work database keeps no movement.
TEST_P(EvrakSih, ADocumentEnteredThroughItsTemplateIsStagedAndListed)
{
    {
        // The title is looked up by tax number over connection 4, not in the year database.
        // "-1234567890" typed as description must come back as 'Kalem alışı'.
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(4),
                                    QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Sicil No] ) VALUES ( 'Kalem alışı', '1234567890' )"),
                                    {}, &e))
            << e.toStdString();
    }
    // No answer is prepared, since this entry is expected to run without a message; the loop at
    // the end reports any that was shown.
    qx::ScriptedMessages msgs;
    auto w = open();
    EXPECT_EQ(w->detailCaption(), "Gösterilecek kayıt yok...");
    EXPECT_FALSE(w->action(QStringLiteral("Evrakları_Muhasebeleştir"))->isEnabled());

    // The values seen inside the dialogs are kept in variables of the test and checked after the
    // key has returned, when both windows are closed.
    DialogScript script;
    QString caption, amountAfter;
    QStringList shown;
    int listedInside = 0;
    qint32 link = 0;
    // First of two steps. It is still running when F8 opens the stock window, which then takes the
    // second step.
    script.then([&](QDialog *d) {
        auto *s = qobject_cast<FrmMuhSihGiris *>(d);
        ASSERT_NE(s, nullptr);
        caption = s->windowTitle();
        shown = s->visibleFields();
        link = s->inputStkId(QStringLiteral("Manuel_0001"));
        type(*s, QStringLiteral("Evrak Tarihi"), QStringLiteral("05.01.2024"));
        type(*s, QStringLiteral("Evrak No"), QStringLiteral("F-1"));
        // "-" and a tax number: the party's title.
        type(*s, QStringLiteral("Açıklama"), QStringLiteral("-1234567890"));
        // The amount's button: two movements in the stock window make it 1.000,00.
        s->card()->setCol(s->card()->viewIndexOf(s->card()->columns().item(QStringLiteral("Manuel_0001"))) + 1);
        // F8 comes back only after the stock window has closed, so the count of movements for the
        // amount can be read on the next line.
        esKey(s->card()->cardView(), Qt::Key_F8);
        EXPECT_EQ(s->inputStk(QStringLiteral("Manuel_0001")), 1);
        saveScreenshot(s, QStringLiteral("evrak_sihirbazi_giris.png"));
        esKey(s->card()->cardView(), Qt::Key_F5);
        // Read while the entry window is still open: F5 stages the document and the wizard behind
        // lists it at once, without waiting for the entry to close.
        listedInside = w->listGrid()->rowCount();
        amountAfter = s->cardSource()->valueC(QStringLiteral("Manuel_0001")).toString();
        // After staging, the amount's link to its movements is gone too, so the next document
        // typed in the same window starts without them.
        EXPECT_EQ(s->inputStk(QStringLiteral("Manuel_0001")), 0);
        esKey(s->card()->cardView(), Qt::Key_Escape);
    });
    // Queued before Ctrl+E although it is used later. The window must carry the same provisional
    // link, -1, that the entry holds for its amount.
    script.then([&](QDialog *d) {
        auto *m = qobject_cast<FrmMuhStkHareket *>(d);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->StokLinkId(), -1);
        GridControl &g = *m->grid();
        // The position of the new row is taken once and used for all three cells, which belong to
        // one movement.
        const int n = g.newRowPosition();
        typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("KALEM"));
        typeInto(g, n, QStringLiteral("Miktar"), QStringLiteral("400"));
        // The decimal sign is a comma: 400 pieces at 2,5 make the 1000 that the document lines are
        // worked out from.
        typeInto(g, n, QStringLiteral("Birim Fiyat"), QStringLiteral("2,5"));
        esKey(g.tableView(), Qt::Key_F5);
        esKey(g.tableView(), Qt::Key_K, Qt::ControlModifier);
    });
    // Returns when the entry window has closed, so the checks from here on see the finished state.
    esKey(w->listGrid()->tableView(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(caption, "Evrak Sihirbazı");
    EXPECT_EQ(shown, (QStringList{"Sihirbaz", "Evrak Tarihi", "Evrak Türü", "Evrak No", "Açıklama", "Manuel_0001", "Özel Kod 1",
                                  "Özel Kod 2", "Özel Kod 3", "Evrak Tipi"}));
    EXPECT_EQ(link, -1);
    EXPECT_EQ(listedInside, 1);
    EXPECT_EQ(amountAfter, "");
    // Columns are joined with "|" and rows with ";". The typed 1000 gives 200 of VAT and 1200 for
    // the seller, and the stock flag is set on the goods line alone.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak No], [Açıklama], [Evrak Tipi], Stok FROM TMP_EvrakSih "
                                      "ORDER BY RowID")),
              "153.01|0|1000|F-1|Kalem alışı|1|-1;191.01|0|200|F-1|Kalem alışı|1|0;320.01|1|1200|F-1|Kalem alışı|1|0");
    // The join shows which line the movement belongs to: its link is no longer provisional but the
    // row number of the 153.01 line.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT SH.Kod, SH.Miktar, SH.[Toplam Tutar], ES.[Hesap Kodu] FROM TMP_StkHareket SH "
                                      "INNER JOIN TMP_EvrakSih ES ON SH.[KayıtId] = ES.RowID")),
              "KALEM|400|1000|153.01");
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), "0") << "nothing moved into the year's own movements";
    EXPECT_EQ(w->listGrid()->rowCount(), 1);
    EXPECT_EQ(w->linesGrid()->rowCount(), 3);
    EXPECT_EQ(w->detailCaption(), "05.01.2024 - Kalem alışı");
    EXPECT_TRUE(w->action(QStringLiteral("Evrakları_Muhasebeleştir"))->isEnabled());
    saveScreenshot(w.get(), QStringLiteral("evrak_sihirbazi.png"));
    for (const auto &m : msgs.shown())
        ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
}

// With "Kontrol Et" ticked a line equal to a staged one of a checked code
// ("-" between the codes) asks; No leaves nothing of the entry. A period
// closed by the printed journal opens no entry at all.
TEST_P(EvrakSih, TheDuplicateQuestionAndAClosedPeriodStopTheEntry)
{
    // This row equals the VAT line the entry will produce: account 191.01, document F-1, the same
    // description and an amount of 200. Its date is 2 January and the entry's is the 5th, so a
    // different date does not stop the match.
    yearExec(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], [Açıklama], "
                            "[Evrak Tipi], Stok, BA, Tutar ) VALUES ( 9001, 9001, ?, '191.01', 0, 'F-1', 'Alış', 1, False, 0, 200 )"),
             {qint32(qx::dayNumber(QDate(2024, 1, 2)))});
    // Two codes to check, 100 and 191. The staged line is on 191.01, so a code covers the accounts
    // below it.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"),
                            MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("100-191"));
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"),
                            MdlQuxorGenel::PrmTaxpayerYear, 1);
    // With the stock flag off the amount can be typed straight into the card, and no stock window
    // comes in between.
    yearExec(QStringLiteral("UPDATE MUH_SihirbazDetay SET Stok = False"));
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResNo);
    // The wizard takes the tick from the stored parameter on opening, so both parameters are
    // written before this.
    auto w = open();
    EXPECT_TRUE(w->DblRec_Checked());
    EXPECT_TRUE(w->action(QStringLiteral("DblRec_HKod"))->isEnabled());
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *s = qobject_cast<FrmMuhSihGiris *>(d);
        ASSERT_NE(s, nullptr);
        type(*s, QStringLiteral("Evrak Tarihi"), QStringLiteral("05.01.2024"));
        type(*s, QStringLiteral("Evrak No"), QStringLiteral("F-1"));
        type(*s, QStringLiteral("Açıklama"), QStringLiteral("Alış"));
        type(*s, QStringLiteral("Manuel_0001"), QStringLiteral("1000"));
        // F5 raises the question, which is answered No. The entry stays open after that and is
        // closed with Escape.
        esKey(s->card()->cardView(), Qt::Key_F5);
        esKey(s->card()->cardView(), Qt::Key_Escape);
    });
    esKey(w->listGrid()->tableView(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.shown()[0].text, "Bu Fişte İlgili Kayıta Rastlandı.\nİşleme Devam Etmek İstiyor musunuz?");
    // Only the row put in at the start is left. One doubtful line stops the whole document, also
    // the goods and seller lines that matched nothing.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), "1");
    EXPECT_EQ(w->listGrid()->rowCount(), 1);

    // A journal printed up to 31 December closes the whole year, so no date of it is left for a
    // new document.
    yearExec(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {qint32(qx::dayNumber(QDate(2024, 12, 31)))});
    // A second recorder, so the refusal is counted apart from the question above.
    qx::ScriptedMessages closed;
    // A script without steps. Its count would rise if a dialog opened, so 0 shows that the entry
    // window never came up.
    DialogScript none;
    esKey(w->listGrid()->tableView(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(none.count(), 0);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.shown()[0].text, "Tarih Aralıklarını Kontrol Edin!...");
}

// While updates are allowed a date typed in the list reaches every line of
// the document; in the lines only the special codes are stored. Delete asks
// and takes the document with its lines.
TEST_P(EvrakSih, ListEditsReachEveryLineAndDeleteTakesTheDocument)
{
    stage(1, 1, QDate(2024, 1, 5), "Birinci");
    stage(2, 1, QDate(2024, 1, 6), "İkinci");
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    auto w = open();
    ASSERT_EQ(w->listGrid()->rowCount(), 2);
    // The edit below goes to row 1 while row 2 is current, so the right lines are reached by the
    // edited row and not by the first selection.
    EXPECT_EQ(w->listGrid()->row(), 2) << "the last document is selected";
    // The list is read-only until this action is triggered; without it the typed values would not
    // be taken.
    w->action(QStringLiteral("Güncellemeye_İzin_Ver"))->trigger();
    ASSERT_TRUE(w->listGrid()->allowEdit());
    typeInto(*w->listGrid(), 1, QStringLiteral("Tarih"), QStringLiteral("09.01.2024"));
    // Both markers are filled with the same day number: the two lines of document 1 carry the new
    // date.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tarih FROM TMP_EvrakSih WHERE ( EvrakID = 1 ) ORDER BY RowID")),
              QStringLiteral("%1;%1").arg(qint32(qx::dayNumber(QDate(2024, 1, 9)))));
    w->listGrid()->setFocus();
    w->listGrid()->setRow(1);
    QApplication::processEvents();
    // The lines follow the current document, and events were processed after the row change so
    // they belong to document 1 here.
    ASSERT_EQ(w->linesGrid()->rowCount(), 2);
    typeInto(*w->linesGrid(), 1, QStringLiteral("Tutar"), QStringLiteral("55"));
    typeInto(*w->linesGrid(), 1, QStringLiteral("Özel Kod 2"), QStringLiteral("KOD"));
    // Row 10 is the first line of document 1. The typed 55 is gone and the amount is still 100,
    // while the special code was stored.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tutar, [Özel Kod 2] FROM TMP_EvrakSih WHERE ( RowID = 10 )")), "100|KOD");

    w->listGrid()->setRow(2);
    w->listGrid()->tableView()->setFocus();
    esKey(w->listGrid()->tableView(), Qt::Key_Delete);
    // One message in the whole test: the edits above were made or dropped without a word, and only
    // the deletion asks.
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.shown()[0].text, "Bu evrak silinecek. Emin misiniz?");
    EXPECT_EQ(yearRows(QStringLiteral("SELECT DISTINCT EvrakID FROM TMP_EvrakSih")), "1");
    EXPECT_EQ(w->listGrid()->rowCount(), 1);
}

// The posting dialog starts from the stored choices; an interval other than
// 0 locks the document-description tick; OK with the confirmation posts the
// chosen group only and stores the choices for the next run.
TEST_P(EvrakSih, ThePostingRunTakesTheStoredChoicesAndStoresTheNewOnes)
{
    // Two documents in group 1 and one in group 2, all within the first week of January, so only
    // the group decides which of them is left behind.
    stage(1, 1, QDate(2024, 1, 5), "Birinci");
    stage(2, 1, QDate(2024, 1, 6), "İkinci");
    stage(3, 2, QDate(2024, 1, 6), "Başka grup");
    // Choices already in the year database are removed, so the list compared at the end holds just
    // what this run wrote.
    ASSERT_NO_FATAL_FAILURE(yearExec(QStringLiteral("DELETE FROM PRM_Values WHERE ( Section = 'EVRSIH' )")));
    {
        // The wizard groups are kept behind connection 3. The second one gives the dialog a row
        // that starts without a tick.
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3),
                                    QStringLiteral("INSERT INTO MUH_SihirbazGrup ( Ref, [Adı], [Açıklama] ) VALUES ( 2, 'Satış', 'Satışlar' )"),
                                    {}, &e))
            << e.toStdString();
    }
    // The stored choice that group 1 is ticked. It is what lets OK be enabled before anything is
    // touched.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("EVRSIH"), QStringLiteral("REF_1"), MdlQuxorGenel::PrmTaxpayerYear, 1);
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    auto w = open();
    DialogScript script;
    bool okAtStart = false, lockedAtSeven = true, freeAtZero = false;
    QString title, defaults;
    script.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhToolFrame *>(d);
        ASSERT_NE(f, nullptr);
        title = f->windowTitle();
        // The first value holds the date range and the interval, the second one tick for each
        // group. "0#1|0" in the expected text thus means no interval, group 1 on and group 2 off.
        defaults = f->EMH_DefVal1() + QLatin1Char('#') + f->EMH_DefVal2();
        QPushButton *ok = f->button(QStringLiteral("EMH_CmdOK"));
        ASSERT_NE(ok, nullptr);
        okAtStart = ok->isEnabled();
        // Read before the interval is changed; the same question is asked again after the week is
        // chosen.
        freeAtZero = f->EMH_UBGrid1()->colSelectable(QStringLiteral("Aciklama"));
        GridControl *card = f->grid(1);
        typeCardLine(card->cardView(), card->viewIndexOf(card->columns().item(QStringLiteral("TrhAralik"))),
                     QStringLiteral("7 Günlük Evrak Aynı Fişe"));
        lockedAtSeven = !f->EMH_UBGrid1()->colSelectable(QStringLiteral("Aciklama"));
        saveScreenshot(f, QStringLiteral("evrak_muhasebelestir.png"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Returns after the dialog, the confirmation and the posting are done.
    w->action(QStringLiteral("Evrakları_Muhasebeleştir"))->trigger();
    EXPECT_EQ(title, "Evrakları Muhasebeleştir");
    EXPECT_EQ(defaults, "01.01.2024|31.12.2024|0#1|0");
    EXPECT_TRUE(okAtStart);
    EXPECT_TRUE(freeAtZero);
    EXPECT_TRUE(lockedAtSeven);
    // The first message is the confirmation answered with Yes, the second reports the end. A
    // refused or failed run would not give this pair.
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_EQ(msgs.shown()[0].text, "Seçili grup(lar)daki evraklarınız muhasebeleştirilecektir.\nDevam etmek istiyor musunuz?");
    EXPECT_EQ(msgs.shown()[1].text, "Evrak muhasebeleştirme işlemi tamamlandı...");
    // One voucher for the first group's week, dated its last day; the other group stays.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tarih, [Açıklama], [Kaynak Program], [Fiş Tipi] FROM MUH_YevmiyeAna")),
              QStringLiteral("%1|Genel|8|4").arg(qint32(qx::dayNumber(QDate(2024, 1, 7)))));
    // Posted documents leave the staging table, so the document of group 2 is the one still there.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT DISTINCT EvrakID FROM TMP_EvrakSih")), "3");
    EXPECT_EQ(w->listGrid()->rowCount(), 1);
    // The interval is stored as 7 days. REF_2 had no value before and is now written as 0, so a
    // group left out is stored as well.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Key], [Value] FROM PRM_Values WHERE ( Section = 'EVRSIH' ) ORDER BY [Key]")),
              "GUN|7;REF_1|1;REF_2|0");
}

// With no wizard group the dialog's list is empty and OK stays off.
TEST_P(EvrakSih, WithoutAGroupTheDialogCannotConfirm)
{
    QString e;
    // The groups come from connection 3, the same one handed to the frame below.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3), QStringLiteral("DELETE FROM MUH_SihirbazGrup"), {}, &e)) << e.toStdString();
    FrmMuhToolFrame f;
    // The frame is used directly here, without the wizard. Kind, connection and starting values
    // are set before load, which builds the form from them.
    f.setFormTip(5);
    f.setCN(mdlQuxorDB::puCn_ado(3));
    // The third part is the interval. 3 is not 0, so the description tick must be locked from the
    // start and not only after an edit.
    f.setEMH_DefVal1(QStringLiteral("01.01.2024|31.12.2024|3"));
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f.grid(2)->rowCount(), 0);
    EXPECT_FALSE(f.button(QStringLiteral("EMH_CmdOK"))->isEnabled());
    EXPECT_EQ(f.EMH_UBGrid1()->valueRC(1, QStringLiteral("TrhAralik")).toInt(), 3);
    EXPECT_FALSE(f.EMH_UBGrid1()->colSelectable(QStringLiteral("Aciklama")));
}

// Cases written with TEST_P run only for a suite that is instantiated; the TEST_F below stands
// outside it and runs once.
QUXOR_ENGINE_SUITE(EvrakSih);

// The main window's key opens the wizard, whose posting run writes the
// staged document of the stored group.
class EvrakSihMenu : public MuhMainWindowFixture
{
};

// Covers the way from the menu to the voucher, with as little input as possible: the stored group
// is already ticked, so the posting dialog needs nothing but OK.
TEST_F(EvrakSihMenu, TheMainWindowsKeyOpensTheWizardAndItsPostingRun)
{
    // This fixture does not go through the SetUp of EvrakSih, so the two accounts of the document
    // are added here.
    for (const char *code : {"770.01", "320.01"})
        yearExec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'HESAP', -1 )"),
                 {QString::fromUtf8(code)});
    // Two lines of one document, 100 on each side, as a voucher needs both sides to be equal.
    for (int side = 0; side < 2; ++side)
        yearExec(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], [Açıklama], "
                                "[Evrak Tipi], Stok, BA, Tutar ) VALUES ( ?, 1, ?, ?, 0, 'E-1', 'Fatura', 1, False, ?, 100 )"),
                 {10 + side, qint32(qx::dayNumber(QDate(2024, 3, 4))), side == 0 ? QStringLiteral("770.01") : QStringLiteral("320.01"),
                  side});
    // Written before the menu click, as the posting dialog takes its ticks from it.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("EVRSIH"), QStringLiteral("REF_1"), MdlQuxorGenel::PrmTaxpayerYear, 1);
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    DialogScript script;
    QString object;
    int listed = -1;
    // First step, for the wizard. It stays active while the posting dialog runs inside it.
    script.then([&](QDialog *d) {
        object = d->objectName();
        auto *w = qobject_cast<FrmMuhEvrakSih *>(d);
        ASSERT_NE(w, nullptr);
        listed = w->listGrid()->rowCount();
        // The posting dialog opens and closes within this call and takes the second step. Escape
        // on the next line can therefore only reach the wizard, after the posting is over.
        w->action(QStringLiteral("Evrakları_Muhasebeleştir"))->trigger();
        esKey(w->listGrid()->tableView(), Qt::Key_Escape);
    });
    script.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhToolFrame *>(d);
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->button(QStringLiteral("EMH_CmdOK")), Qt::LeftButton);
    });
    // Comes back when the wizard has been closed, so the tables below show the end result.
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Evrak_Sihirbazı"));
    EXPECT_EQ(object, "FrmMuhEvrakSih");
    EXPECT_EQ(listed, 1);
    // No interval was chosen, so the voucher keeps the document's own date, 4 March, where the
    // weekly run above took the last day of the week.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tarih, [Kaynak Program] FROM MUH_YevmiyeAna")),
              QStringLiteral("%1|8").arg(qint32(qx::dayNumber(QDate(2024, 3, 4)))));
    // Both lines are gone from staging, so a second run would not post the document again.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), "0");
}

}  // namespace
