// Printing the workbench's page in front through its keys: VAT 2's two
// pages and the provisional page through the shipped templates of their
// panes' tags (previewed, saved as PDF and read back), VAT 1's first page
// as its grid, its special-base page printing nothing, the withholding
// declaration's three pages and VAT 4's as theirs, a grid print on the
// remembered printer; no, one or several templates of a tag (the selection
// list chooses among several); VAT 2's print database gone also when the
// print fails; the withholding detail report of the front row's code. The
// prints whose templates read their data run on both engines.
#include "qxrforms/FrmQxrSecim.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"
#include "reports/MdlGridToFrp.h"
#include "reports/engine/PageList.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>

namespace {

// Turns a UTF-8 literal into a QString. The Turkish letters sit in SQL column names as well as in
// expected texts, so both sides go through the same decoding.
QString yz(const char *s) { return QString::fromUtf8(s); }

// Fixture for the print tests: it sets up a firm row and the templates folder, opens a workbench
// window, sends it keys, and reads a preview back as plain text. Everything is driven by key
// presses, so the key handling is tested along with the print.
class BeyanYazdirTest : public qxrformstest::LedgerRootTest
{
protected:
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        // A fatal failure or a skip in the base SetUp just returns from that function. Without
        // this check the statements below would run on a ledger that was never prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Leaves exactly one firm row after the INSERT, so the name and tax office the tests
        // expect can't come from a row that was there before.
        exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
        exec(year, yz("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [TC Kimlik No], [Vergi Daire], [Vergi Daire Kodu], "
                      "[Telefon Kod], [Telefon No], [E-Posta] ) VALUES ( 'Ayşe', 'Yıldız', '1234567890', '', 'Kadıköy', '34250', '212', "
                      "'5551234', 'ayse@example.com' )"));
        // Has to follow the INSERT, since it takes over the firm as it now stands. A test that
        // changes MUH_Firma later must repeat this call, as the provisional page's test does.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
        FrmQxrSecim::bind();
        // Ends in a slash because the tests append bare file names. It lies under the test's own
        // root, which lets a test add or delete templates here.
        klasor = root + QStringLiteral("_data/_rapor/_beyanname/");
    }
    void TearDown() override
    {
        // These settings belong to classes and namespaces, not to a window, so they outlive the
        // test body. They are put back before the base class takes the ledger down, or a handler
        // of one test would answer in the next.
        MdlQuxorGenel::setTemplateChoiceHandler(nullptr);
        MdlFastReport::FRP_Reset();
        MdlGridToFrp::puSetPrinterCheck({});
        FrmWQOnIzle::resetSeams();
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // Opens the workbench for one kind of declaration; the tests use 0 for VAT 1, 1 for
    // withholding, 2 for the provisional tax, 4 for VAT 2 and 5 for VAT 4. The caller owns the
    // window. The check inside is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    std::unique_ptr<FrmQxrBeyan> open(int tip)
    {
        FrmQxrBeyan::Acilis a;
        a.modulAdi = QStringLiteral("Muhasebe");
        auto w = std::make_unique<FrmQxrBeyan>(tip, a);
        w->resize(1150, 720);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get())) << "the window never became shown";
        w->periodGrid()->tableView()->setFocus();
        return w;
    }
    // Presses a key of the workbench where the focus is.
    static void tus(FrmQxrBeyan &w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // Back from a closed preview the workbench is the active window again.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        // Page turns and grid work may have moved the focus. Putting it back on the period grid
        // gives each key the same starting point.
        w.periodGrid()->tableView()->setFocus();
        QTest::keyClick(w.periodGrid()->tableView(), key, mod);
    }
    // Runs `f` on the modal window of type W once it shows (while the timer lives).
    template <class W, class F>
    static std::unique_ptr<QTimer> modalda(F f)
    {
        // A modal window blocks the call that opened it, so the test can act on it only from
        // inside its event loop, through a timer. The caller must keep the returned timer:
        // destroying it ends the polling. Whatever `f` captures by reference has to live as long.
        auto t = std::make_unique<QTimer>();
        QTimer *p = t.get();
        QObject::connect(p, &QTimer::timeout, [p, f] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            // Another modal window, or none yet, leaves the timer running for the next tick. That
            // lets two polls wait side by side, for example one for the selection list and one for
            // the preview that follows it.
            if (!w || !w->isVisible())
                return;
            // Stopped before `f` runs, because `f` may process events itself; a further tick would
            // then start `f` again on the same window.
            p->stop();
            f(w);
        });
        p->start(30);
        return t;
    }
    // Runs `tetik` and saves the preview it opens as `pdf` (and a picture
    // when asked); the pages' text, "" when no preview came.
    QString onIzle(const std::function<void()> &tetik, const QString &pdf, const QString &resim = QString())
    {
        // Tells a preview that came from one that didn't. Looking at the file wouldn't do: several
        // prints of a test may use the same `pdf` name, and an earlier one would then be read as
        // the result.
        bool goruldu = false;
        const auto poll = modalda<FrmWQOnIzle>([&](FrmWQOnIzle *p) {
            goruldu = true;
            if (!resim.isEmpty()) {
                // A fixed size and view mode make the pictures comparable between runs. The events
                // are processed before the grab so that the new layout is in it.
                p->resize(1000, 760);
                p->setViewMode(0);
                QApplication::processEvents();
                QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
                EXPECT_TRUE(p->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/") + resim));
            }
            // The export comes before Escape, since Escape closes the preview and lets the blocked
            // trigger return.
            EXPECT_TRUE(p->exportPdfTo(pdf));
            QTest::keyClick(p, Qt::Key_Escape);
        });
        // Returns once the preview has been closed, or straight away when the print opens nothing.
        // In the second case the poll is stopped unused and the result is "".
        tetik();
        poll->stop();
        return goruldu ? metin(pdf) : QString();
    }
    // The preview of the page in front by its key, Ctrl+Z.
    QString onIzle(FrmQxrBeyan &w, const QString &pdf, const QString &resim = QString())
    {
        return onIzle([&] { tus(w, Qt::Key_Z, Qt::ControlModifier); }, pdf, resim);
    }
    static QString metin(const QString &pdf)
    {
        // `-layout` keeps the cells of a table row on one line and `-` sends the text to standard
        // output. simplified() then turns each run of spaces and line breaks into one space, so a
        // row can be expected as "601 Yapım işleri 4/10 10.000,00 20 800,00". A tool that can't
        // start or doesn't finish within a minute gives "".
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    static bool pdftotextVar() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

    // Fills period 1 of VAT 2 with one withheld sale whose figures agree: 20 % of 10,000 is 2,000,
    // and 4/10 of that is 800. With 12.50 to be added, the tax payable is 812.50.
    void kdv2Verisi()
    {
        exec(year, yz("UPDATE Byn_Kdv2_On SET IslmRef = 1, IslmKod = '601', IslmAck = 'Yapım işleri', Tvkft_XML = '4/10', Matrah = 10000, "
                      "Oran = 20, Vergi = 800 WHERE [Dönem] = 1 AND Ref = 14"));
        // The totals are rows of their own and are set by hand here. Whoever changes the sale
        // above must change them too, along with the texts the tests expect.
        exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 800 WHERE [Dönem] = 1 AND Ref IN ( 34, 36 )"));
        exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Matrah = 10000 WHERE [Dönem] = 1 AND Ref = 35"));
        exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 12.5 WHERE [Dönem] = 1 AND Ref = 37"));
        exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 812.5 WHERE [Dönem] = 1 AND Ref = 38"));
        // The same sale seen from the seller's side, with the same code, base and tax. The share
        // is the number 0.4 here but the text '4/10' on the front page.
        exec(year, yz("INSERT INTO Byn_Kdv2_Arka ( RowID, [Dönem], [Soyadı], [Adı], VRGNo, Matrah, [Tevkifat KDV], [Ödeme Türü], "
                      "fld_str_islemTuruæ, fld_dbl_kdvOranæ, fld_dbl_tevkifatOranæ ) VALUES ( 1, 1, 'YAPI İNŞAAT', 'LTD', '9876543210', "
                      "10000, 800, 101, '601', 20, 0.4 )"));
    }

    QString klasor;
};

// The prints that read their data through the templates' queries, on both engines.
class BeyanYazdirMotorTest : public quxor::testing::OnEngines<BeyanYazdirTest>
{
};

TEST_P(BeyanYazdirMotorTest, Vat2PrintsBothPagesThroughTheirTemplatesAndTheDatabaseGoes)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    kdv2Verisi();
    auto w = open(4);
    qx::ScriptedMessages msgs;
    // The picture is taken on one engine only, as both runs would write the same file name.
    const QString on = onIzle(*w, path(QStringLiteral("kdv2-on.pdf")),
                              engine() == qx::DbEngine::Sqlite ? QStringLiteral("FrmWQOnIzle-kdv2.png") : QString());
    ASSERT_FALSE(on.isEmpty()) << "no preview";
    for (const char *t : {"KATMA DEĞER VERGİSİ BEYANNAMESİ (2 No.lu)", "Kadıköy (34250)", "Yıldız", "1234567890",
                          "Tam Tevkifat Uygulanan İşlemler", "601 Yapım işleri 4/10 10.000,00 20 800,00", "Tam Tevkifat Toplamı",
                          "Kısmi Tevkifat Toplamı", "Matrah Toplamı 10.000,00", "İlave Edilecek KDV 12,50", "Ödenecek KDV 812,50",
                          "İlave Edilecek KDV 12,50"})
        EXPECT_TRUE(on.contains(yz(t))) << t << "\n" << on.toStdString();
    EXPECT_EQ(on.count(yz("Yapım işleri")), 1) << "a kind's empty lines are left out";
    // Guards the next check: an empty name would pass as "does not exist" without any database
    // having been made.
    EXPECT_FALSE(w->sonBaskiDb().isEmpty());
    EXPECT_FALSE(qx::DbConnection::exists(w->sonBaskiDb(), engine())) << "deleted after the preview";

    // The sellers' page: Right turns to it, as the user does.
    tus(*w, Qt::Key_Right);
    ASSERT_EQ(w->AktifSayfa(), 2);
    const QString arka = onIzle(*w, path(QStringLiteral("kdv2-arka.pdf")));
    ASSERT_FALSE(arka.isEmpty()) << "no preview";
    for (const char *t : {"KESİNTİ YAPILAN SATICILAR", "YAPI İNŞAAT LTD", "9876543210", "KDV2_601", "10.000,00", "800,00",
                          "Banka Aracılığıyla", "Toplam (1 satıcı)"})
        EXPECT_TRUE(arka.contains(yz(t))) << t << "\n" << arka.toStdString();
    EXPECT_FALSE(qx::DbConnection::exists(w->sonBaskiDb(), engine()));
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

TEST_F(BeyanYazdirTest, AFailedVat2PrintDeletesItsDatabaseToo)
{
    kdv2Verisi();
    auto w = open(4);
    qx::ScriptedMessages msgs;
    int basilan = 0;
    MdlFastReport::FRP_SetPrinter(QStringLiteral("PDF"));
    // Stands in for the printer and refuses the job with a text of its own. `basilan` shows that
    // pages had been produced by then, so the failure falls after the report was built, not
    // before.
    MdlFastReport::FRP_SetPrintSink([&](const qxr::PageList &pages, const QString &, QString *, QString *error) {
        basilan += pages.count();
        *error = yz("Yazıcı kapalı.");
        return false;
    });
    // Ctrl+Y prints without a preview, unlike the Ctrl+Z used by onIzle.
    tus(*w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_GT(basilan, 0) << "the page went to the printer";
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(yz("Yazıcı kapalı."))) << msgs.lastText().toStdString();
    // Same order as in the test before: first that a database was named, then that it is gone.
    ASSERT_FALSE(w->sonBaskiDb().isEmpty());
    EXPECT_FALSE(qx::DbConnection::exists(w->sonBaskiDb(), engine())) << w->sonBaskiDb().toStdString();
}

TEST_F(BeyanYazdirTest, APrintCancelledInThePrinterChoiceSaysNothing)
{
    kdv2Verisi();
    auto w = open(4);
    qx::ScriptedMessages msgs;
    int sorulan = 0;
    // Returning false here means the user gave up, which is not an error: unlike the failing sink
    // above, it must raise no message.
    MdlFastReport::FRP_SetPrintDialog([&](QString *) {
        ++sorulan;
        return false;  // the user closes the printer choice
    });
    tus(*w, Qt::Key_Y, Qt::ControlModifier);
    // Proves that the choice was really offered. Without it, a key that did nothing would also
    // pass the silence check below.
    EXPECT_EQ(sorulan, 1);
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

TEST_F(BeyanYazdirTest, NoneOneOrSeveralTemplatesOfThePane)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    kdv2Verisi();
    // A second front-page template: the selection list offers both.
    QFile ozet(klasor + QStringLiteral("kdv2_on_ozet.qxr"));
    ASSERT_TRUE(ozet.open(QIODevice::WriteOnly));
    // The word OZET marks this template's output, so the text read back shows which of the two was
    // printed. The `[_Title]` field shows that the form's values reach an added template as well.
    ozet.write("<report version=\"1\"><page name=\"P\" paperwidth=\"210\" paperheight=\"297\"><band kind=\"title\" name=\"T\" top=\"0\" "
               "height=\"20\"><memo name=\"M\" left=\"0\" top=\"0\" width=\"400\" height=\"20\"><text>OZET [_Title]</text></memo></band>"
               "</page></report>");
    // Closing writes out the buffered text; the form must find a complete file when it looks for
    // templates.
    ozet.close();
    auto w = open(4);
    qx::ScriptedMessages msgs;
    QString secimBasligi;
    // Started before the print, because the list opens inside the same key press as the preview.
    // Down and Return choose the second entry; the preview's own poll passes over this window
    // since its type differs.
    const auto secim = modalda<FrmQxrSecim>([&](FrmQxrSecim *sc) {
        secimBasligi = sc->windowTitle() + QLatin1Char('|') + sc->Title();
        QTest::keyClick(sc->grid()->tableView(), Qt::Key_Down);
        QTest::keyClick(sc->grid()->tableView(), Qt::Key_Return);
    });
    const QString secilen = onIzle(*w, path(QStringLiteral("ozet.pdf")));
    EXPECT_TRUE(secimBasligi.contains(QStringLiteral("Kdv2"))) << secimBasligi.toStdString();
    EXPECT_TRUE(secilen.contains(QStringLiteral("OZET 01.01.2024"))) << secilen.toStdString();

    // No template of the sellers' page: told, nothing shown.
    ASSERT_TRUE(QFile::remove(klasor + QStringLiteral("kdv2_arka.qxr")));
    tus(*w, Qt::Key_Right);
    EXPECT_EQ(onIzle(*w, path(QStringLiteral("yok.pdf"))), QString());
    // Counts both prints of this test, so it also shows that choosing from the list raised no
    // message.
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), yz("Dosya Bulunamadı!.."));
    EXPECT_EQ(msgs.shown().last().title, QStringLiteral("Kdv2"));
}

TEST_P(BeyanYazdirMotorTest, TheProvisionalPagePrintsTheQuartersAmounts)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    // One kind of taxpayer: `tutarlar` pairs a row's Ref with its amount, `var` lists texts that
    // must be printed and `yok` texts that must not.
    struct Case {
        int vergiTur;
        QList<std::pair<int, double>> tutarlar;
        QStringList var, yok;
    };
    // The first case adds up: 150,000.50 less the 3,000 deduction leaves 147,000.50. Both cases
    // hold a negative amount, and the expected text is its size without the sign: -200 as 200,00
    // and -5000 as 5.000,00.
    const Case cases[] = {
        {0,
         {{64, 150000.5}, {41, 3000}, {49, 147000.5}, {36, -200}},
         {yz("Gelir Vergisi Mükelle"), yz("Ticari Kazanç (Kâr / Zarar) 150.000,50"), yz("Geçici Vergi Matrahı 147.000,50"),
          yz("Zarar Toplamı 200,00"), yz("102 İndirim (102): 3.000,00")},
         {yz("İndirim (103):"), QStringLiteral("9.999")}},
        {1,
         {{1, -5000}, {2, 700}, {10, 250}, {127, 80}},
         {yz("Kurumlar Vergisi Mükelle"), yz("Ticari Bilanço Kârı / Zararı 5.000,00"), yz("Kanunen Kabul Edilmeyen Giderler 700,00"),
          yz("101 İstisna ve İndirim (101): 250,00"), yz("306 Zarar Olsa Dahi İndirilecek İstisna ve İndirim (306): 80,00")},
         {yz("(104):"), yz("Ticari Kazanç")}},
    };
    for (const Case &c : cases) {
        exec(year, yz("UPDATE MUH_Firma SET [Vergi Türü] = ?"), {c.vergiTur});
        // The tax type was changed in the table, so the firm values are taken over again before
        // the window opens; it decides which form the page prints.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
        // Empties every row of every period, so the first case's amounts can't show up in the
        // second. Lines left empty are expected to be missing from the print, such as "İndirim
        // (103):".
        exec(year, QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL"));
        for (const auto &[ref, t] : c.tutarlar)
            exec(year, yz("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = ? AND [Dönem] = 1"), {t, ref});
        // A decoy in the second quarter. The page is printed for the first, so a query that forgot
        // the period would bring up 9.999.
        exec(year, yz("UPDATE Byn_Gec_On_20 SET Tutar = 9999 WHERE Ref IN ( 1, 64 ) AND [Dönem] = 2"));
        auto w = open(2);
        qx::ScriptedMessages msgs;
        const QString s = onIzle(*w, path(QStringLiteral("gecici%1.pdf").arg(c.vergiTur)),
                                 c.vergiTur == 0 && engine() == qx::DbEngine::Sqlite ? QStringLiteral("FrmWQOnIzle-gecici.png")
                                                                                     : QString());
        ASSERT_FALSE(s.isEmpty()) << "no preview";
        for (const QString &t : QStringList{yz("GEÇİCİ VERGİ BEYANNAMESİ"), QStringLiteral("2024"), yz("1. Dönem (Ocak - Mart)"),
                                            yz("Kadıköy (34250)")} + c.var)
            EXPECT_TRUE(s.contains(t)) << t.toStdString() << "\n" << s.toStdString();
        for (const QString &t : c.yok)
            EXPECT_FALSE(s.contains(t)) << t.toStdString();
        EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    }
}

TEST_F(BeyanYazdirTest, Vat1PrintsItsFrontGridAndNothingOnTheSpecialBasePage)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    // The figures agree: 20 % of 1,234.50 is 246.90.
    exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = 1234.5, [Oran Kdv] = 20, Vergi = 246.9 WHERE Id = 1 AND [Dönem] = 1"));
    auto w = open(0);
    qx::ScriptedMessages msgs;
    const QString s = onIzle(*w, path(QStringLiteral("kdv1.pdf")), QStringLiteral("FrmWQOnIzle-kdv1.png"));
    ASSERT_FALSE(s.isEmpty()) << "no preview";
    // The grid print's heading joins name and surname without a space, unlike the withholding
    // detail report, which prints "Ayşe Yıldız".
    for (const char *t : {"Kdv1 Beyannamesi ( Matrah )", "01.01.2024", "AyşeYıldız", "1.234,50", "246,90"})
        EXPECT_TRUE(s.contains(yz(t))) << t << "\n" << s.toStdString();
    // Page 5, the special base, has no print: no preview, no message.
    for (int i = 0; i < 4; ++i)
        tus(*w, Qt::Key_Right);
    // Four steps right from page 1. Checked first, because silence on a wrong page would prove
    // nothing about this one.
    ASSERT_EQ(w->AktifSayfa(), 5);
    EXPECT_EQ(onIzle(*w, path(QStringLiteral("ozel.pdf"))), QString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ozel.pdf"))));
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

TEST_F(BeyanYazdirTest, TheGridKindsPrintThePageInFront)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    exec(year, yz("UPDATE Byn_Stp_On SET Kod = '41', [Açıklama] = 'Kira ödemeleri', Matrah = 6000, Vergi = 1200 WHERE [Dönem] = 1 AND [No] = 8"));
    // `sagaGit` is the number of Right presses from page 1, so 2 leads to page 3. An empty
    // `satirlar` means that the heading alone is checked.
    struct Case {
        int tip, sagaGit;
        const char *baslik;
        QStringList satirlar;
    };
    const Case cases[] = {
        {1, 0, "Muhtasar ve Prim Hizmet Beyannamesi ( Vergiye Tabi İşlemler )", {yz("Kira ödemeleri 6.000,00 1.200,00")}},
        {1, 1, "Muhtasar ve Prim Hizmet Beyannamesi ( Ödemeler )", {}},
        // The SGK page prints the grid of the tab in front: the notifications.
        {1, 2, "Muhtasar ve Prim Hizmet Beyannamesi ( SGK Bildirimleri )", {}},
        {5, 0, "Kdv4 Beyannamesi ( Hasılat/Yapılandırma )", {}},
    };
    for (const Case &c : cases) {
        auto w = open(c.tip);
        for (int i = 0; i < c.sagaGit; ++i)
            tus(*w, Qt::Key_Right);
        ASSERT_EQ(w->AktifSayfa(), c.sagaGit + 1) << c.baslik;
        qx::ScriptedMessages msgs;
        // Each case writes over the same file; a case without a preview still gives "" and not the
        // text of the one before.
        const QString s = onIzle(*w, path(QStringLiteral("grid.pdf")));
        ASSERT_FALSE(s.isEmpty()) << c.baslik << ": no preview";
        EXPECT_TRUE(s.contains(yz(c.baslik) + QStringLiteral(" AyşeYıldız"))) << c.baslik << "\n" << s.toStdString();
        for (const QString &t : c.satirlar)
            EXPECT_TRUE(s.contains(t)) << t.toStdString() << "\n" << s.toStdString();
        EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    }
}

TEST_F(BeyanYazdirTest, TheGridPrintGoesToTheRememberedPrinter)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = 1234.5, [Oran Kdv] = 20, Vergi = 246.9 WHERE Id = 1 AND [Dönem] = 1"));
    const QString pdf = path(QStringLiteral("yazici.pdf"));
    QString yazici;
    // Takes the place of the real printer: it notes the name it was asked for and hands back one
    // that writes a PDF, so the printed page can be read like a preview.
    FrmWQOnIzle::setPrinterFactory([&](const QString &ad, QString *) {
        yazici = ad;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    // Answers the printer check with 0, which lets the print go on without a printer of that name
    // on the machine.
    MdlGridToFrp::puSetPrinterCheck([] { return 0; });
    // The name is remembered through MdlFastReport, yet the grid print is expected to ask for it
    // too: both kinds of print share one printer.
    MdlFastReport::FRP_SetPrinter(QStringLiteral("Muhasebe"));
    auto w = open(0);
    qx::ScriptedMessages msgs;
    tus(*w, Qt::Key_Y, Qt::ControlModifier);
    // The factory refers to local variables of this test, so it is taken out as soon as the print
    // is over.
    FrmWQOnIzle::resetSeams();
    EXPECT_EQ(yazici, QStringLiteral("Muhasebe"));
    const QString s = metin(pdf);
    EXPECT_TRUE(s.contains(yz("Kdv1 Beyannamesi ( Matrah )"))) << s.toStdString();
    EXPECT_TRUE(s.contains(yz("1.234,50"))) << s.toStdString();
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

TEST_P(BeyanYazdirMotorTest, TheWithholdingDetailShowsTheCodesDocumentsOfTheMonth)
{
    if (!pdftotextVar())
        GTEST_SKIP() << "pdftotext is not installed";
    exec(year, yz("UPDATE Byn_Stp_On SET Kod = '41', [Açıklama] = 'Kira ödemeleri', Matrah = 6000, Vergi = 1200 WHERE [Dönem] = 1 AND [No] = 8"));
    // Adds one document of January or February with its tax at a fifth of the amount, so 5,000
    // carries 1,000. The day is stored as a whole number, not as a date.
    const auto belge = [this](const QDate &gun, const char *no, const char *soyadi, double tutar, const char *kod) {
        exec(year, yz("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_belgeNoæ, fld_00_soyadiæ, fld_00_adiæ, fld_00_stopajKoduæ, "
                      "fld_00_tutaræ, fld_00_stopajTutariæ ) VALUES ( ?, ?, ?, 'Ali', ?, ?, ? )"),
             {mdlMainLibrary::gf_lng_toLong(gun), yz(no), yz(soyadi), yz(kod), tutar, tutar / 5});
    };
    // The first two belong in the report: 5,000 and 1,000 make the 6,000 of the front row, their
    // tax its 1,200. The last day of January must be counted and the first of February not; the
    // fourth has the right month but another code. The documents say '041' where the row says
    // '41', so the match has to bear the leading zero.
    belge(QDate(2024, 1, 10), "K-1", "KAYA", 5000, "041");
    belge(QDate(2024, 1, 31), "K-2", "DEMİR", 1000, "041");
    belge(QDate(2024, 2, 1), "K-3", "ŞUBATTAKİ", 1000, "041");
    belge(QDate(2024, 1, 12), "S-1", "SERBEST", 2000, "022");
    auto w = open(1);
    qx::ScriptedMessages msgs;
    // The front page's rent row: the workers' counts come first.
    clsGridEX *on = w->wrapper(QStringLiteral("Grid_StpOn"));
    GridControl *g = on->gridObject();
    // The keys go straight to this grid. The helper tus() would move the focus back to the period
    // grid, and F8 would not reach the chosen row.
    g->tableView()->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(g->tableView(), Qt::Key_Down);
    // If the order of the rows changes, the test stops here and not at a puzzling report text.
    ASSERT_EQ(on->valueC(QStringLiteral("Kod")).toInt(), 41);
    const QString sayfa = onIzle([&] { QTest::keyClick(g->tableView(), Qt::Key_F8); }, path(QStringLiteral("detay.pdf")));
    ASSERT_FALSE(sayfa.isEmpty()) << "no preview";
    for (const char *t : {"STOPAJ DETAYI", "Ayşe Yıldız", "Kadıköy", "041 Kira ödemeleri", "01.01.2024 - 31.01.2024", "10.01.2024 K-1 KAYA Ali",
                          "5.000,00 1.000,00", "Toplam (2 belge) 6.000,00 1.200,00"})
        EXPECT_TRUE(sayfa.contains(yz(t))) << t << "\n" << sayfa.toStdString();
    // The document of the other code and the one of the next month must stay out, even though both
    // lie in the same table.
    for (const char *t : {"SERBEST", "ŞUBATTAKİ"})
        EXPECT_FALSE(sayfa.contains(yz(t))) << t;
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

// Runs the TEST_P cases above once per engine; without it they would have no parameters to run
// with. The TEST_F cases don't depend on it.
QUXOR_ENGINE_SUITE(BeyanYazdirMotorTest);

}  // namespace
