// The office's receipts window driven as a user drives it: a receipt typed
// into its card (the client's title and fee from the lookup, the amounts
// kept in step, a zero-rate amount and an unknown code refused, a date of
// another month kept) and saved with its number; the menu by state; a
// deletion refused by a posting date; the forced deletion with and without
// the right; the print's answers and its missing template; and the
// calculator and fee editor of the main window's service keys.
#include "OtoFixture.h"

#include "oto/FrmOtoKayit.h"
#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoMakbuz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/FrmWQOnIzle.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/pdf/FrmWQPdf.h"
#include "ui/services/ModuleStart.h"
#include "common/formats/FormatsSettings.h"
#include "testing/fakes/FakeEsmmService.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

// Drives the preview while `open` runs: `prints` exports its pages to `pdf`
// and marks it printed, otherwise it is closed as it came. The count of
// previews shown.
int withPreview(const std::function<void()> &open, bool prints, const QString &pdf = QString(), bool *written = nullptr)
{
    // Raised at every tick that finds a visible preview, so a preview still open at a later tick
    // would be counted again. An expected 1 therefore also says that closing took effect at once.
    int shown = 0;
    QTimer driver;
    // Ticks arrive only while open() runs an event loop, as a modal preview does. If open()
    // returns without one, nothing is driven and the result is 0. The lambda refers to locals of
    // this function, but its sender is the local timer, so no tick can come after the return.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<FrmWQOnIzle *>(t); p && p->isVisible()) {
                ++shown;
                if (prints) {
                    // Without a path there is nothing to export and the step counts as done.
                    // `written` is touched only on the printing branch, so the caller must give it
                    // a starting value.
                    const bool ok = pdf.isEmpty() || p->exportPdfTo(pdf);
                    if (written)
                        *written = ok;
                    // Set before closeWindow(), so that the code resuming after the preview finds
                    // the flag. The result of the export travels separately, through `written`.
                    p->IsPrinted = true;
                }
                p->closeWindow();
            }
    });
    driver.start(20);
    open();
    driver.stop();
    return shown;
}

// Each test starts with the 2024 office chosen and three clients in its year database. The
// receipts themselves come from doc() or from a card filled in by the test.
class OtoReceiptsWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the seeding below would go on without its database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The answer to the selection list is laid down before gMukSecim, which needs it to choose
        // the office. The year connection used by run() below belongs to that choice, so the order
        // of these steps matters.
        listChooses(2024);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', 'ÇAPA' )"));
        // The three clients cover the lookup's cases. M1 has both names, a tax office and a fee of
        // 1000; M2 has no first name and no tax office; M3 has the accounting card off, so the
        // receipt card refuses its code and the fee editor leaves it out.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Vergi Dairesi], [Muhasebe Hesap Kartı], "
                           "[Muhasebe Ücreti 1], [Muhasebe Ücreti 2] ) VALUES ( 'M1', 'Yılmaz', 'Ayşe', '034250', True, 1000, 50 ), "
                           "( 'M2', 'Demir Ltd', NULL, NULL, True, 2500, 0 ), ( 'M3', 'Kartsız', NULL, NULL, False, 10, 0 )"));
    }
    void TearDown() override
    {
        // The forced deletion test sets rights through a free function, outside the fixture
        // object. They are emptied here so that the next test does not inherit them.
        quxor::setRunRights({});
        OtoFixture::TearDown();
    }
    // Asked for at each use and not kept in a member, because a test may choose the office again,
    // as the portal test does.
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    // These two hide the base versions of the same name, so a plain rows() or run() in a test goes
    // to the year database. The base versions have to be called with their qualified name.
    QString rows(const QString &sql, const QVariantList &p = {}) { return OtoFixture::rows(year(), sql, p); }
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    // The amounts are fixed: 1000 gross, 20 % VAT = 200 and 20 % withholding = 200, so the total
    // is 1000 + 200 - 200 = 1000. The caller gives the RowId, by which the tests find the row
    // later. The insert goes straight to the table and does not touch the stored last receipt
    // number.
    void doc(qint32 id, const char *code, const char *no, int state = 0, bool printed = false, qint64 mus = 0)
    {
        run(QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( RowId, [Mükellef Kodu], Tarih, [Evrak No], [Brüt Tutar], [Kdv Oran], "
                           "[Kdv Tutar], [Stopaj Oran], [Stopaj Tutar], fld_00_stateæ, ISYazıldı, Mus_Ent_RowId, [Açıklama] ) "
                           "VALUES ( ?, ?, ?, ?, 1000, 20, 200, 20, 200, ?, ?, ?, 'Mart ücreti' )"),
            {id, QString::fromUtf8(code), QDate(2024, 3, 15), QString::fromUtf8(no), state, printed, mus});
    }
    // Types into the card's first row by column key. The result of the edit is dropped on purpose,
    // since some tests type values that must be refused; the caller reads the cell or the message
    // to learn the outcome.
    static void type(FrmOtoToolGrid *card, const QString &key, const QVariant &v)
    {
        const GridColumn *c = card->GridUbound->columns().item(key);
        // ASSERT leaves only this helper. With an unknown key the test is marked failed, but the
        // caller goes on with its next line.
        ASSERT_TRUE(c) << key.toStdString();
        (void)card->GridUbound->editCell(0, card->GridUbound->viewIndexOf(c), v);
    }
    // An empty cell also reads as 0 here, so a 0 does not tell an empty amount from a zero one.
    static double amount(FrmOtoToolGrid *card, const char *key) { return card->value(QString::fromUtf8(key)).toDouble(); }
    std::unique_ptr<FrmOtoKayit> openList()
    {
        auto w = std::make_unique<FrmOtoKayit>();
        // The form type decides what the window shows, so it has to be set before load(). Type 4
        // is the receipts list. A failed load gives back null, which the tests assert on before
        // using the window.
        w->FormTip = 4;
        if (!w->load())
            return nullptr;
        w->show();
        return w;
    }
    bool enabled(FrmOtoKayit *w, const char *key)
    {
        // A key without an action reads as disabled, the same as an action that is switched off. A
        // false result alone does not prove that the key exists.
        QAction *a = w->action(QString::fromUtf8(key));
        return a && a->isEnabled();
    }
};

TEST_P(OtoReceiptsWindow, AReceiptTypedIntoItsCardKeepsItsAmountsInStepAndIsSavedWithItsNumber)
{
    // The module's working month is May; the receipts window works on the whole year.
    MdlQuxorGenel::MinMaxDate().month = 5;
    // A copy, taken after the month was set to May. It holds the state that must be back once the
    // window has closed.
    const auto before = MdlQuxorGenel::MinMaxDate();
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Serbest Meslek Makbuzu"));
    EXPECT_FALSE(enabled(list.get(), "Kayıt_Güncelle")) << "an empty list";
    EXPECT_FALSE(enabled(list.get(), "Döküm"));
    QString caption, title, refused, unknown;
    // The starting values are ones the checks below would reject, such as true for the OK button
    // and -1 for the VAT, so a step that never ran cannot pass for a good result.
    bool okAtFirst = true;
    double g = 0, v = 0, s = 0, t = 0, g2 = 0, keptVat = -1;
    QDate date;
    // The menu click does not return until the card closes, so the card is driven by the second
    // lambda. That lambda mostly gathers values, and they are checked after the card is gone; a
    // failed ASSERT in it would leave before pressOK().
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { list->menuClick(QStringLiteral("Kayıt_Ekle")); },
        [&](FrmOtoToolGrid *card) {
            caption = card->windowTitle();
            okAtFirst = card->okEnabled();
            {
                // The capture is limited to this block, so the last text belongs to the M3 entry
                // and not to a later edit.
                qx::ScriptedMessages told;
                type(card, QStringLiteral("Mükellef Kodu"), QStringLiteral("M3"));
                unknown = told.lastText();
            }
            type(card, QStringLiteral("Mükellef Kodu"), QStringLiteral("M1"));
            title = card->value(QStringLiteral("Ünvanı")).toString();
            // M1's first fee becomes the gross: 1000, with VAT 1000 × 20 % = 200, withholding 200
            // and total 1000 + 200 - 200 = 1000.
            g = amount(card, "Brüt Tutar"), v = amount(card, "Kdv Tutar"), s = amount(card, "Stopaj Tutar"), t = amount(card, "Toplam");
            // A typed total is worked back to the gross. With both rates at 20 % they cancel out:
            // 1200 / (1 + 0.20 - 0.20) = 1200.
            type(card, QStringLiteral("Toplam"), 1200.0);
            g2 = amount(card, "Brüt Tutar");
            // With the rate at 0 a VAT amount cannot be turned back into a gross, as that would
            // divide by zero. The 50 typed next must bring the message and leave the cell at 0.
            type(card, QStringLiteral("Kdv Oran"), 0.0);
            {
                qx::ScriptedMessages told;
                type(card, QStringLiteral("Kdv Tutar"), 50.0);
                refused = told.lastText();
                keptVat = amount(card, "Kdv Tutar");
            }
            // Putting the rate back computes the VAT again from the kept gross: 1200 × 20 % = 240,
            // the figure expected in the saved row.
            type(card, QStringLiteral("Kdv Oran"), 20.0);
            type(card, QStringLiteral("Tarih"), QStringLiteral("15.03.2024"));
            date = card->value(QStringLiteral("Tarih")).toDate();
            saveScreenshot(card, QStringLiteral("FrmOtoToolGrid-makbuz"));
            // Comes last, because it saves and closes the card and so lets the menu click return.
            card->pressOK();
        }));
    EXPECT_EQ(caption, QStringLiteral("Makbuz Girişi (Yeni Kayıt)"));
    EXPECT_FALSE(okAtFirst) << "OK waits for the client";
    EXPECT_EQ(unknown, QStringLiteral("'M3' kodu listede bulunamadı.")) << "a client without an accounting card";
    EXPECT_EQ(title, QStringLiteral("Yılmaz Ayşe"));
    EXPECT_DOUBLE_EQ(g, 1000);
    EXPECT_DOUBLE_EQ(v, 200);
    EXPECT_DOUBLE_EQ(s, 200);
    EXPECT_DOUBLE_EQ(t, 1000);
    EXPECT_DOUBLE_EQ(g2, 1200);
    EXPECT_EQ(refused, QStringLiteral("Oran sıfırken tutardan brüt hesaplanamaz."));
    EXPECT_DOUBLE_EQ(keptVat, 0) << "the refused cell keeps its value";
    EXPECT_EQ(date, QDate(2024, 3, 15)) << "a date outside the working month stays";
    bool ok = false;
    // The expected number is worked out with the program's own numbering, as the successor of an
    // empty number. Both the saved row and the stored parameter must hold it.
    const QString first = MdlQuxorGenel::gsEvrakNoArtir(QString(), &ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Mükellef Kodu], [Evrak No], [Brüt Tutar], [Kdv Tutar], [Stopaj Tutar], fld_00_stateæ, "
                                  "ISYazıldı FROM Musavir_Gelir_Hareket")),
              QStringLiteral("M1|%1|1200|240|240|0|0").arg(first));
    // Called with 1, PRMValue reads the parameter; the update test calls it with 2 to store one.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(1, "MAKBUZ", "FATURA NO", 0, QString(), year()).toString(), first);
    EXPECT_EQ(list->gridWrapper()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(list->gridWrapper()->valueC(QStringLiteral("Toplam")).toDouble(), 1200);
    EXPECT_EQ(list->gridWrapper()->valueC(QStringLiteral("Ünvanı")).toString(), QStringLiteral("Yılmaz Ayşe"));
    EXPECT_EQ(list->gridWrapper()->valListText(QStringLiteral("fld_00_stateæ")), QStringLiteral("Gönderilmedi"));
    EXPECT_TRUE(enabled(list.get(), "Kayıt_Güncelle"));
    saveScreenshot(list.get(), QStringLiteral("FrmOtoKayit-makbuz"));
    // Closing is what gives the period back: while open, the window works on the whole year, and
    // the two checks below compare the shared period with the copy taken before opening.
    list->FormClosed(0);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, before.month) << "the module's window is back";
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, before.minDate);
}

TEST_P(OtoReceiptsWindow, AnUpdateKeepsTheStoredNumberAndSentReceiptsAreNeitherUpdatedNorDeleted)
{
    doc(1, "M1", "0005");
    doc(2, "M2", "0006", 2);
    // doc() does not advance the counter, so the last number is stored by hand. It gives the
    // update below something it could wrongly overwrite.
    ASSERT_TRUE(MdlQuxorGenel::PRMValue(2, "MAKBUZ", "FATURA NO", 0, QStringLiteral("0006"), year()).isValid());
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->gridWrapper()->rowCount(), 2);
    // The menu follows the current row, so the row has to be found before the state of an action
    // is read.
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("1")));
    EXPECT_TRUE(enabled(list.get(), "Kayıt_Güncelle"));
    EXPECT_TRUE(enabled(list.get(), "Kayıt_Sil"));
    QString caption;
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { list->menuClick(QStringLiteral("Kayıt_Güncelle")); },
        [&](FrmOtoToolGrid *card) {
            caption = card->windowTitle();
            // A number typed in an update goes into the row as it stands, while the stored last
            // number stays 0006 and does not fall back to 0001. The gross of 500 brings the VAT to
            // 500 × 20 % = 100.
            type(card, QStringLiteral("Evrak No"), QStringLiteral("0001"));
            type(card, QStringLiteral("Brüt Tutar"), 500.0);
            card->pressOK();
        }));
    EXPECT_EQ(caption, QStringLiteral("Makbuz Girişi (Kayıt Güncelleme)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], [Brüt Tutar], [Kdv Tutar], [Açıklama] FROM Musavir_Gelir_Hareket WHERE RowId = 1")),
              QStringLiteral("0001|500|100|Mart ücreti"));
    EXPECT_EQ(MdlQuxorGenel::PRMValue(1, "MAKBUZ", "FATURA NO", 0, QString(), year()).toString(), QStringLiteral("0006"));
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("2")));
    EXPECT_FALSE(enabled(list.get(), "Kayıt_Güncelle")) << "an approved receipt";
    EXPECT_FALSE(enabled(list.get(), "Kayıt_Sil"));
    EXPECT_TRUE(enabled(list.get(), "Döküm"));
    MdlWQForm::ScriptedMsgBox box;
    qx::ScriptedMessages told;
    list->activateRow();  // Enter on a sent receipt opens nothing
    // The key is passed to the handler directly, past the disabled menu action. This shows that
    // the window itself refuses an approved receipt, without even asking.
    list->menuClick(QStringLiteral("Kayıt_Sil"));
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Musavir_Gelir_Hareket")), QStringLiteral("2"));
}

TEST_P(OtoReceiptsWindow, ADeletionIsAskedOnceAndRefusedByTheOfficesPostingDate)
{
    // The 77 marks this receipt as posted in the office's books, which brings the posting date
    // check into play. Receipt 2 carries 0 and can be deleted on a plain Yes.
    doc(1, "M1", "0001", 0, false, 77);
    doc(2, "M2", "0002");
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("1")));
    {
        MdlWQForm::ScriptedMsgBox box;
        qx::ScriptedMessages told;
        // Answers are queued before the click, because the question is asked and answered inside
        // it. The question and the refusal come through two different channels, hence the two
        // recorders.
        told.answer(qx::ResYes);
        list->menuClick(QStringLiteral("Kayıt_Sil"));
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.lastText(), QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"));
        ASSERT_EQ(box.count(), 1) << "the office has no linked ledger: the posting date cannot be checked";
        EXPECT_EQ(box.calls().front().content,
                  QStringLiteral("Resmi Döküm Tarihini Kontrol Edin!..\nMüşavir Entegrasyonu Silmeye İzin Vermiyor."));
    }
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("2")));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResNo);
        list->menuClick(QStringLiteral("Kayıt_Sil"));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Musavir_Gelir_Hareket")), QStringLiteral("2")) << "No keeps it";
        told.answer(qx::ResYes);
        list->menuClick(QStringLiteral("Kayıt_Sil"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId FROM Musavir_Gelir_Hareket")), QStringLiteral("1"));
    EXPECT_EQ(list->gridWrapper()->rowCount(), 1);
}

TEST_P(OtoReceiptsWindow, TheForcedDeletionNeedsTheRightAndBothAnswersAndLeavesAnAuditLine)
{
    doc(1, "M1", "GIB1", 1);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("1")));
    {
        // The second value is a set of right bits. With 1 alone the deletion bit is missing, so
        // the only message is the refusal and no question is asked; further down the bit is added
        // with OR.
        quxor::setRunRights({16, 1});
        qx::ScriptedMessages told;
        list->zorlaSil();
        EXPECT_EQ(told.lastText(), QStringLiteral("Bu işlem için yetkiniz yok."));
        EXPECT_EQ(told.count(), 1);
    }
    quxor::setRunRights({16, 1 | MdlOto::otoSilmeYetkisi});
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResYes);
        told.answer(qx::ResYes);  // "cancel the deletion?" Yes: kept
        list->zorlaSil();
        EXPECT_EQ(told.count(), 2);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Musavir_Gelir_Hareket")), QStringLiteral("1"));
        EXPECT_FALSE(enabled(list.get(), "Kayıt_Sil")) << "the deletion is not left allowed";
    }
    {
        qx::ScriptedMessages told;
        // The second question is the reverse of the first: it asks whether to cancel, so No goes
        // on with the deletion. Only the order Yes, No, Yes gets through all three.
        told.answer(qx::ResYes);
        told.answer(qx::ResNo);
        told.answer(qx::ResYes);  // the grid's own confirmation
        list->zorlaSil();
        ASSERT_EQ(told.count(), 3);
        EXPECT_EQ(told.shown().at(0).text, QStringLiteral("İlgili kaydı silmek istediğinize emin misiniz?"));
        EXPECT_EQ(told.shown().at(2).text, QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Musavir_Gelir_Hareket")), QStringLiteral("0"));
    // The log line keeps the number, the RowId and the state the receipt had, since the row itself
    // is gone by then.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], BelgeRowId, fld_00_stateæ FROM OTO_Silme_Log")), QStringLiteral("GIB1|1|1"));
}

TEST_P(OtoReceiptsWindow, PrintingTakesTheAnswersRowsAndMarksOnlyWhatThePreviewPrinted)
{
    doc(1, "M1", "0001");
    doc(2, "M2", "0002", 0, true);
    doc(3, "M1", "0003");
    auto list = openList();
    ASSERT_TRUE(list);
    // These are positions in the grid, counted from 1, and not RowIds. All three rows are taken,
    // among them the one already printed, which is what brings up the question about printing
    // again.
    list->grid()->selectPositions({1, 2, 3});
    // No template in either folder.
    const QString source = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("_otokaynak/"), folder = mdlQuxorDB::puMukDir_str();
    for (const QString &dir : {source, folder})
        for (const QString &f : QDir(dir).entryList({QStringLiteral("oto.mkb*")}))
            ASSERT_TRUE(QFile::remove(dir + u'/' + f));
    {
        MdlWQForm::ScriptedMsgBox box;
        qx::ScriptedMessages told;
        told.answer(qx::ResNo);
        EXPECT_EQ(withPreview([&] { list->menuClick(QStringLiteral("Döküm")); }, true), 0);
        // The report may come through either message channel, so a match in one of them is enough.
        EXPECT_TRUE(told.lastText().contains(QStringLiteral("Rapor Dosyası Bulunamadı")) ||
                    (box.count() > 0 && box.calls().back().content.contains(QStringLiteral("Rapor Dosyası Bulunamadı"))));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId FROM Musavir_Gelir_Hareket WHERE ISYazıldı = True")), QStringLiteral("2"));
    // The shipped form back in the source folder: the office copies it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_SOURCE_DIR "/data/otomasyon/otokaynak/oto.mkb.qxr"), source + QStringLiteral("oto.mkb.qxr")));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResYes);
        EXPECT_EQ(withPreview([&] { list->menuClick(QStringLiteral("Döküm")); }, false), 1);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId FROM Musavir_Gelir_Hareket WHERE ISYazıldı = True")), QStringLiteral("2"))
        << "a preview closed without printing changes no flag";
    const QString pdf = QDir(folder).filePath(QStringLiteral("makbuz.pdf"));
    // Selected again, so that this print does not depend on what the one before left selected.
    list->grid()->selectPositions({1, 2, 3});
    bool written = false;
    {
        qx::ScriptedMessages told;
        // No leaves out receipt 2, so the preview holds receipts 1 and 3. Marking those two while
        // 2 keeps its old flag gives 1;2;3.
        told.answer(qx::ResNo);
        ASSERT_EQ(withPreview([&] { list->menuClick(QStringLiteral("Döküm")); }, true, pdf, &written), 1);
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId FROM Musavir_Gelir_Hareket WHERE ISYazıldı = True ORDER BY RowId")), QStringLiteral("1;2;3"));
    QProcess p;
    // An outside program that has to be on the path of the machine running the tests; the dash
    // sends the text to standard output. If it cannot be started, the wait returns false and the
    // test stops here.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The form prints the first name before the surname, unlike the list, and the tax office by
    // its name, found through code 034250. Amounts appear with a point for thousands and a comma
    // for decimals.
    for (const char *want : {"SERBEST MESLEK MAKBUZU", "No : 0001", "No : 0003", "Ayşe Yılmaz", "ÇAPA", "1.000,00", "200,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0002"))) << "a printed one is not printed again after No";
    // Everything printed: nothing is shown.
    list->grid()->selectPositions({1, 2, 3});
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResNo);
        EXPECT_EQ(withPreview([&] { list->menuClick(QStringLiteral("Döküm")); }, true), 0);
    }
}

TEST_P(OtoReceiptsWindow, TheCalculatorSumsEachRowsSurchargeAndClearsItsStore)
{
    FrmOtoToolGrid w;
    // The tool type selects the card's role and is set before load(): 3 is the surcharge
    // calculator, 4 the fee editor.
    w.ToolGridTip = 3;
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gecikme Zammı Hesaplama"));
    GridControl *g = w.GridUbound;
    ASSERT_TRUE(g);
    EXPECT_EQ(g->columns().count(), 7);
    EXPECT_EQ(w.gecikmeDeposu().size(), 0) << "no rows at first";
    const auto cell = [&](const char *key, const QVariant &v) {
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        // row() counts from 1 and is 0 without a current row, while editCell counts from 0. Row 1
        // is therefore edited as index 0.
        ASSERT_TRUE(c) << key;
        (void)g->editCell(g->row() > 0 ? g->row() - 1 : 0, g->viewIndexOf(c), v);
    };
    g->setRow(g->newRowPosition());
    cell("Vergi Adı", QStringLiteral("KDV"));
    cell("Vadesi", QStringLiteral("26.02.2024"));
    cell("Ödeme Tarihi", QStringLiteral("26.04.2024"));
    cell("Tutar", 1000.0);
    // No fixed figure is expected, only that a payment two months late costs something and that
    // the total is the amount plus the surcharge.
    const double surcharge = w.value(QStringLiteral("Gecikme Zammı")).toDouble();
    EXPECT_GT(surcharge, 0);
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("Toplam")).toDouble(), 1000 + surcharge);
    EXPECT_TRUE(w.value(QStringLiteral("3505'e Tabi")).toBool()) << "ticked on a new row";
    // The typed row reaches the store only once it is committed. There the values follow the seven
    // columns, with the tax name at 0 and the total at 6.
    ASSERT_TRUE(g->commitCurrentRow());
    ASSERT_EQ(w.cGridUbound->ubItemCount(), 1);
    ASSERT_EQ(w.gecikmeDeposu().size(), 1);
    EXPECT_EQ(w.gecikmeDeposu().front().value(0).toString(), QStringLiteral("KDV"));
    EXPECT_DOUBLE_EQ(w.gecikmeDeposu().front().value(6).toDouble(), 1000 + surcharge);
    saveScreenshot(&w, QStringLiteral("FrmOtoToolGrid-gecikmeZammi"));
    w.menuClick(QStringLiteral("Temizle"));
    EXPECT_EQ(w.cGridUbound->ubItemCount(), 0);
    EXPECT_EQ(w.gecikmeDeposu().size(), 0);
}

TEST_P(OtoReceiptsWindow, TheFeeEditorWritesTheClientsFeesAsTyped)
{
    FrmOtoToolGrid w;
    w.ToolGridTip = 4;
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Muhasebe Ücretleri Güncelleme"));
    ASSERT_TRUE(w.cGridAdo);
    EXPECT_EQ(w.cGridAdo->rowCount(), 2) << "only the clients with an accounting card";
    ASSERT_TRUE(w.cGridAdo->findQuick_bln(QStringLiteral("Mükellef Kodu"), 0, QStringLiteral("M2")));
    const GridColumn *fee = w.GridAdo->columns().item(QStringLiteral("Muhasebe Ücreti 2"));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->caption(), QStringLiteral("Ücret 2"));
    EXPECT_FALSE(w.cGridAdo->colSelectable(QStringLiteral("Soyadı (Ünvanı)")));
    // The editor counts rows from 0 and row() from 1, hence the minus one. The commit on the next
    // line is needed before the database is read; M2's second fee goes from 0 to 175.5 and the
    // first stays 2500.
    ASSERT_TRUE(w.GridAdo->editCell(w.GridAdo->row() - 1, w.GridAdo->viewIndexOf(fee), 175.5));
    ASSERT_TRUE(w.GridAdo->commitCurrentRow());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Muhasebe Ücreti 1], [Muhasebe Ücreti 2] FROM Mukellef WHERE [Mükellef Kodu] = 'M2'")),
              QStringLiteral("2500|175.5"));
}

TEST_P(OtoReceiptsWindow, SavingWithoutAnIntegratorPostsOnTheTickedSidesAndSaysWhichCouldNot)
{
    auto list = openList();
    ASSERT_TRUE(list);
    for (const char *k : {"Müşavir_Entegrasyonu", "Mükellef_Entegrasyonu"}) {
        QAction *a = list->action(QString::fromUtf8(k));
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled() && a->isCheckable() && a->isChecked()) << k;
    }
    // Added after the list was opened. The postings are called with the RowId, so the list need
    // not show the row.
    doc(1, "M1", "0001");
    // Runs the postings with a fresh recorder each time and gives back the first message, or an
    // empty text when none was shown.
    const auto save = [&] {
        MdlWQForm::ScriptedMsgBox box;
        list->makbuzEntegre(1, false);
        EXPECT_TRUE(box.count() == 0 || box.calls().front().winTitle == list->windowTitle());
        return box.count() ? box.calls().front().content : QString();
    };
    // Neither the office nor M1 has a linked company: both sides say so.
    EXPECT_EQ(save(), QStringLiteral("Müşavir Entegrasyonu Yapılamadı.\r\nMükellef Entegrasyonu Yapılamadı."));
    // Each unticked side drops its own line from the message, so what remains names only the sides
    // that were tried.
    list->action(QStringLiteral("Müşavir_Entegrasyonu"))->setChecked(false);
    EXPECT_EQ(save(), QStringLiteral("Mükellef Entegrasyonu Yapılamadı."));
    list->action(QStringLiteral("Mükellef_Entegrasyonu"))->setChecked(false);
    EXPECT_EQ(save(), QString()) << "nothing ticked, nothing tried";
}

TEST_P(OtoReceiptsWindow, APortalReceiptIsUploadedQueriedAndItsPdfDownloadedForThePreview)
{
    quxor::testing::FakeEsmmService fake;
    ASSERT_TRUE(fake.start());
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseAddress());
    // Written before the office is chosen again below, because the firm values are taken over at
    // that moment. The fake service must later receive the same key.
    run(QStringLiteral("UPDATE Mukellef SET fld_00_entegratoræ = 'NES', fld_00_apikeyæ = 'anahtar-7', [Vergi Sicil No] = '1234567890' "
                       "WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'"));
    {
        // The office chosen anew, so that its firm values name the integrator.
        MdlWQForm::ScriptedMsgBox box;
        listChooses(2024, other());
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        listChooses(2024);
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
    }
    doc(1, "M1", "0001");
    run(QStringLiteral("UPDATE Musavir_Gelir_Hareket SET fld_00_esmmIdæ = 'a1b2c3d4-0000-4000-8000-000000000001' WHERE RowId = 1"));
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->gridWrapper()->findQuick_bln(QStringLiteral("RowId"), 0, QStringLiteral("1")));
    EXPECT_TRUE(enabled(list.get(), "esmm_upload"));
    EXPECT_FALSE(enabled(list.get(), "esmm_getStatus"));
    {
        MdlWQForm::ScriptedMsgBox box;
        qx::ScriptedMessages told;
        // Each click on the upload asks one question. The No must leave the service without a
        // request; the Yes that follows makes two questions in all.
        told.answer(qx::ResNo);
        list->menuClick(QStringLiteral("esmm_upload"));
        EXPECT_TRUE(fake.requests().isEmpty()) << "No sends nothing";
        told.answer(qx::ResYes);
        list->menuClick(QStringLiteral("esmm_upload"));
        ASSERT_EQ(told.count(), 2);
        EXPECT_TRUE(told.shown().at(1).isMarkup);
        EXPECT_TRUE(told.lastText().contains(QStringLiteral("GÖNDERİLECEK")));
        ASSERT_EQ(box.count(), 1) << "the postings' messages";
        EXPECT_EQ(box.calls().front().winTitle, QStringLiteral("Entegrasyon"));
    }
    // The upload replaces the office's own 0001 with the number given by the service and moves the
    // state from 0 to 1. That state closes the upload and opens the status query, which then takes
    // it to 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], fld_00_stateæ FROM Musavir_Gelir_Hareket")), QStringLiteral("SMM2024000000001|1"));
    EXPECT_EQ(fake.requests().first().apiKey, QStringLiteral("anahtar-7"));
    EXPECT_FALSE(enabled(list.get(), "esmm_upload"));
    EXPECT_TRUE(enabled(list.get(), "esmm_getStatus"));
    list->menuClick(QStringLiteral("esmm_getStatus"));
    EXPECT_EQ(rows(QStringLiteral("SELECT fld_00_stateæ FROM Musavir_Gelir_Hareket")), QStringLiteral("2"));
    EXPECT_TRUE(enabled(list.get(), "esmm_previewPdf"));
    QString caption, shown;
    {
        qx::ScriptedMessages told;
        // Nothing has been downloaded yet, so the preview first asks whether to fetch the
        // document. The file is named after the receipt's new number and must match the service's
        // sample byte for byte.
        told.answer(qx::ResYes);
        ASSERT_TRUE(whenShown<FrmWQPdf>(QStringLiteral("FrmWQPdf"), [&] { list->menuClick(QStringLiteral("esmm_previewPdf")); },
            [&](FrmWQPdf *w) {
                caption = w->windowTitle();
                shown = w->shownFile();
                saveScreenshot(w, QStringLiteral("FrmWQPdf-esmm"));
            }));
        ASSERT_EQ(told.count(), 1);
        EXPECT_TRUE(told.lastText().contains(QStringLiteral("henüz indirilmemiş")));
    }
    EXPECT_EQ(caption, QStringLiteral("E-SMM ön izleme"));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/SMM2024000000001.pdf"))) << shown.toStdString();
    QFile pdf(shown);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), quxor::testing::FakeEsmmService::samplePdf());
    list->FormClosed(0);
    // The setting does not belong to the fixture. Left in place it would point later tests at a
    // service that ends with this one.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
}

// Tests written with TEST_P run only once their fixture is instantiated with parameters, so a new
// fixture of this kind needs such a line of its own.
QUXOR_ENGINE_SUITE(OtoReceiptsWindow);

}  // namespace
