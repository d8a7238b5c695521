// Delivering the first VAT declaration from the workbench: the file item
// writes the declaration file (its name, folder and bytes, checked against
// our schema, offered by the main program's package builder), a write that
// fails, the office-automation posting after the file, the portal post to
// the loopback fake, and the pilot rule between the two items.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanGonderim.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/XsdKontrol.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "quxor/core/DeclarationPackage.h"
#include "testing/fakes/FakeWebApiPortal.h"
#include "common/helpers/MessageSeam.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

// Drives the declaration workbench window end to end against a test ledger and checks what leaves
// it: a file on disk, a call to the office poster, a post to the portal, or clipboard text. The
// fixture fills one firm and one VAT period first, because the window, the file name and the
// posting draw on those rows. Tests then open the window, trigger its menu items and compare the
// results with the seeded figures. Message boxes, the office poster and the portal are replaced by
// recorders where a test needs them. The poster, the portal address and the firm values outlive a
// window, so TearDown puts them back.
QString g8(const char *s) { return QString::fromUtf8(s); }

class Kdv1GonderimTest : public qxrformstest::LedgerRootTest
{
protected:
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be asked for here; otherwise the statements below would run on a ledger that was not set
        // up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The firm table is emptied first so that the inserted firm is its sole row and the
        // expected names and numbers can come from nowhere else.
        exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
        exec(year, g8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [TC Kimlik No], [Vergi Daire Kodu], [Telefon Kod], "
                      "[Telefon No], [E-Posta], [SM Adı], [SM Soyadı], [SM TC Kimlik No], [SM Telefon Kod], [SM Telefon No], "
                      "[SM Kullanıcı Kodu], [OTO_Dizin], [OTO_MukKod] ) VALUES ( 'Ayşe', 'Yıldız', '1234567890', '', '034203', "
                      "'212', '5551234', '', 'İlker', 'Öztürk', '10000000146', '216', '3334455', 'Çağ 1', 'ofis', 'M01' )"));
        // Firm values are held outside the ledger, so they are loaded after the insert; loaded
        // earlier they could not carry this firm.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
        // The figures agree with each other: 20 % of a base of 1000 is the 200 written to row 39.
        // They are written straight to the table, so no calculation has to run before a
        // declaration is made, and 200 is the amount the office posting is expected to carry.
        exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = 1000, [Oran Kdv] = 20 WHERE Id = 1 AND [Dönem] = 1"));
        exec(year, QStringLiteral("UPDATE Byn_Kdv SET Vergi = 200 WHERE Id = 39 AND [Dönem] = 1"));
    }
    void TearDown() override
    {
        // Put back only when a test has replaced the poster; in the other tests the field is still
        // empty.
        if (onceki)
            FrmQxrBeyan::setOtoYazici(onceki);
        // The portal test points this setting at a server that dies with the test, so the address
        // must not reach the next one.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // The caller owns the window, and it is closed when the pointer goes out of scope. The
    // exposure check is an EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns one. The default type 0 is the first VAT declaration; 5 opens the one
    // written as KDV4_1.
    std::unique_ptr<FrmQxrBeyan> open(int tip = 0)
    {
        FrmQxrBeyan::Acilis a;
        a.modulAdi = QStringLiteral("Muhasebe");
        auto w = std::make_unique<FrmQxrBeyan>(tip, a);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get())) << "the window never became shown";
        return w;
    }
    // Sorted by name so that the list can be compared whole, which also catches an unexpected
    // extra file. A folder that does not exist gives an empty list.
    QStringList dosyalar() const { return QDir(BeyanGonderim::klasor()).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened reads as empty bytes, so a missing file shows up as a failed
    // content check in the caller.
    static QByteArray oku(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Replaces the office poster and keeps the one found at the first call. A second call in the
    // same test gets the test's own poster back from setOtoYazici, and storing that would make
    // TearDown restore the wrong one.
    void yazici(FrmQxrBeyan::OtoYazici y)
    {
        FrmQxrBeyan::OtoYazici o = FrmQxrBeyan::setOtoYazici(std::move(y));
        if (!onceki)
            onceki = o;
    }

    FrmQxrBeyan::OtoYazici onceki;
};

TEST_F(Kdv1GonderimTest, TheFileItemWritesTheDeclarationFileThePackageBuilderOffers)
{
    auto w = open();
    QAction *xml = w->action(QStringLiteral("XML"));
    ASSERT_TRUE(xml);
    EXPECT_TRUE(xml->isVisible());
    EXPECT_FALSE(w->action(QStringLiteral("menu_jsonPost"))->isVisible()) << "no pilot province is shipped";
    MdlWQForm::ScriptedMsgBox box;
    // The item's key, typed where the focus is.
    w->periodGrid()->tableView()->setFocus();
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_X, Qt::ControlModifier);
    // The accountant's user code 'Çağ 1' appears as CAG1: plain capitals without the space. The
    // tax office code, the tax number, the kind and the first and last day of the period follow
    // later in the name.
    const QString ad = g8("CAG1-Muhasebe-ABC-034203-1234567890-KDV1_41-01.01.2024-31.01.2024.xml");
    ASSERT_EQ(dosyalar(), QStringList{ad});
    EXPECT_EQ(w->sonDosya(), BeyanGonderim::klasor() + ad);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, g8("Seçili döneme ait XML dosyası oluşturuldu."));
    EXPECT_EQ(box.calls().first().seconds, 1);
    const QByteArray b = oku(w->sonDosya());
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>")) << b.left(60).toStdString();
    // The dotless i is the single byte FD in ISO-8859-9 but two bytes in UTF-8, so this fails if
    // the text is encoded differently from what the XML header says.
    EXPECT_TRUE(b.contains("<soyadi>Y\xFDld\xFDz</soyadi>")) << "ISO-8859-9 bytes";
    EXPECT_TRUE(b.contains("<matrah>1000.00</matrah>"));
    const qx::formats::XsdSonuc v =
        qx::formats::xsdDogrula(b, oku(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/xsd/KDV1_41.xsd")));
    EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString();
    // The main program's package builder lists it for the accountant, with its kind and span.
    const QList<DeclarationPackage::DeclarationFile> paket =
        DeclarationPackage::scan(DeclarationPackage::xmlFolder(mdlQuxorDB::puDataRoot_str()), QStringLiteral("CAG1"));
    // The scan is asked for CAG1, the same folded code that opens the file name. Kind, dates and
    // tax number must come back as written, so a change to the naming has to be made on both
    // sides.
    ASSERT_EQ(paket.size(), 1);
    EXPECT_EQ(paket.first().kind, QStringLiteral("KDV1_41"));
    EXPECT_EQ(paket.first().first, QDate(2024, 1, 1));
    EXPECT_EQ(paket.first().last, QDate(2024, 1, 31));
    EXPECT_EQ(paket.first().taxNo, QStringLiteral("1234567890"));
}

// What the user sees: the declaration menu with the file item of the period,
// then the box that tells the file is written, drawn over the window.
TEST_F(Kdv1GonderimTest, ScreenshotOfTheFileItemAndItsBox)
{
    auto w = open();
    w->resize(1200, 760);
    QMenu *menu = nullptr;
    for (QMenu *m : w->findChildren<QMenu *>())
        if (m->title() == QStringLiteral("Beyanname"))
            menu = m;
    ASSERT_TRUE(menu);
    QImage shot = w->grab().toImage();
    QPainter p(&shot);
    // popup() returns at once, unlike exec(), so the item can be highlighted and the menu grabbed
    // while it is open.
    menu->popup(w->mapToGlobal(QPoint(60, 24)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(w->action(QStringLiteral("XML")));
    QApplication::processEvents();
    p.drawPixmap(w->mapFromGlobal(menu->pos()), menu->grab());
    menu->hide();
    QPixmap kutu;
    QPoint kutuYeri;
    // The trigger below does not return while the modal box is up, so the grab is queued
    // beforehand and runs inside the box's own event loop. The 300 ms must fall within the time
    // the box stays on screen.
    QTimer::singleShot(300, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            kutu = m->grab();
            kutuYeri = w->mapFromGlobal(m->pos());
        }
    });
    w->action(QStringLiteral("XML"))->trigger();
    ASSERT_FALSE(kutu.isNull()) << "the box was not shown";
    p.drawPixmap(kutuYeri, kutu);
    // Painting has to end before the image is saved.
    p.end();
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/FrmQxrBeyan-kdv1-xml.png")));
    EXPECT_EQ(dosyalar().size(), 1);
}

// A second file of the same declaration asks before it replaces the first:
// No keeps the old bytes, Yes writes the new ones.
TEST_F(Kdv1GonderimTest, AFileOfTheSameNameIsReplacedOnlyWhenTheUserSaysSo)
{
    auto w = open();
    MdlWQForm::ScriptedMsgBox box;
    // Unticked because this test installs no poster of its own.
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->setChecked(false);
    w->action(QStringLiteral("XML"))->trigger();
    ASSERT_EQ(dosyalar().size(), 1);
    const QString yol = w->sonDosya();
    QFile eski(yol);
    // WriteOnly truncates, so the marker text becomes the whole content and any later rewrite is
    // visible.
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write("eski beyanname");
    eski.close();
    // No has to come before Yes: the first round leaves the marker in place for the second, while
    // a Yes would already have overwritten it. The message recorder is new in each round, hence a
    // count of 1 both times.
    for (const int cevap : {int(qx::ResNo), int(qx::ResYes)}) {
        qx::ScriptedMessages mesajlar;
        mesajlar.answer(cevap);
        w->action(QStringLiteral("XML"))->trigger();
        ASSERT_EQ(mesajlar.count(), 1);
        EXPECT_EQ(mesajlar.lastText(), QFileInfo(yol).fileName() + g8(" dosyası var. Üzerine yazılsın mı?"));
        EXPECT_EQ(mesajlar.shown().first().buttons, qx::MsgYesNo);
        EXPECT_EQ(dosyalar().size(), 1);
        if (cevap == qx::ResNo)
            EXPECT_EQ(oku(yol), QByteArray("eski beyanname"));
        else
            EXPECT_TRUE(oku(yol).startsWith("<?xml")) << oku(yol).left(40).toStdString();
    }
}

TEST_F(Kdv1GonderimTest, AWriteThatFailsSaysSoAndLeavesNoFile)
{
    const QString klasor = BeyanGonderim::klasor();
    ASSERT_TRUE(QDir(klasor).removeRecursively());
    // An ordinary file takes the folder's place, so the folder cannot be created and the write
    // must fail. The folder path ends in a separator, which is cut off to get a usable file name.
    QString yer = klasor;
    yer.chop(1);
    QFile blok(yer);
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    auto w = open();
    MdlWQForm::ScriptedMsgBox box;
    bool yazildi = false;
    yazici([&](auto &&...) { return yazildi = true; });
    // Ticked on purpose: with the integration off, the poster would stay silent for another reason
    // and the last check would prove nothing.
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->setChecked(true);
    w->action(QStringLiteral("XML"))->trigger();
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.contains(g8("oluşturulamadı"))) << box.calls().first().content.toStdString();
    EXPECT_EQ(box.calls().first().icons, 16);
    EXPECT_TRUE(w->sonDosya().isEmpty());
    EXPECT_FALSE(yazildi) << "no office posting without the file";
}

TEST_F(Kdv1GonderimTest, TheOfficePostingFollowsTheFileWithTheDeclaredAmount)
{
    // The -1 defaults keep a field that was never filled apart from a real 0.
    struct Cagri {
        QString dizin, mukKod;
        int id = -1;
        QDate tarih;
        double tutar = -1, tutar2 = -1;
    };
    QList<Cagri> cagrilar;
    // Plays an office that refuses: it records the call, leaves a reason in the history and
    // returns false.
    yazici([&](const QString &dizin, const QString &mukKod, const QString &, int id, const QDate &tarih,
                                  double tutar, quxor::MessageHistory *m, double tutar2) {
        cagrilar << Cagri{dizin, mukKod, id, tarih, tutar, tutar2};
        if (m)
            m->add(g8("OTOMASYON Tahakkuku alınmış veya tahsilatı yapılmış!"));
        return false;
    });
    auto w = open();
    MdlWQForm::ScriptedMsgBox box;
    qx::ScriptedMessages mesajlar;
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->setChecked(false);
    w->action(QStringLiteral("XML"))->trigger();
    EXPECT_TRUE(cagrilar.isEmpty()) << "the integration is not ticked";
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->setChecked(true);
    mesajlar.answer(qx::ResYes);  // the file of the first trigger is replaced
    w->action(QStringLiteral("XML"))->trigger();
    // Two triggers but one call, since the first ran with the integration unticked.
    ASSERT_EQ(cagrilar.size(), 1);
    const Cagri &c = cagrilar.first();
    EXPECT_EQ(c.dizin, QStringLiteral("ofis"));
    EXPECT_EQ(c.mukKod, QStringLiteral("M01"));
    EXPECT_EQ(c.id, 1);
    // The posting is dated the 15th, inside the period of 1 to 31 January, not on its last day.
    EXPECT_EQ(c.tarih, QDate(2024, 1, 15));
    EXPECT_EQ(c.tutar, 200);
    EXPECT_EQ(c.tutar2, 200);
    // A refused posting is told, after the question for the file; the file stays written.
    ASSERT_EQ(mesajlar.count(), 2);
    EXPECT_TRUE(mesajlar.shown().first().text.endsWith(g8(" dosyası var. Üzerine yazılsın mı?")));
    // The comparison is case-sensitive and the history was given "Tahakkuku" with a capital, so
    // the text shown is not the history's entry word for word.
    EXPECT_TRUE(mesajlar.lastText().contains(g8("tahakkuku alınmış"))) << mesajlar.lastText().toStdString();
    EXPECT_EQ(dosyalar().size(), 1);
}

TEST_F(Kdv1GonderimTest, ThePortalPostSendsTheJsonAndShowsTheReply)
{
    quxor::testing::FakeWebApiPortal portal;
    ASSERT_TRUE(portal.start());
    // Set after start(), when the server's address is known.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), portal.baseAddress());
    exec(mdlQuxorDB::puCn_ado(3), g8("DELETE FROM SMM_Bilgileri WHERE [SM Kullanıcı Kodu] = ?"), {g8("Çağ 1")});
    // The key is stored enciphered, and the window must give back the plain text. The delete
    // before it prevents a second row for the same user code.
    exec(mdlQuxorDB::puCn_ado(3), g8("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], fld_str_eBeyanApikeyæ ) VALUES ( ?, ? )"),
         {g8("Çağ 1"), MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("anahtar-123"))});
    auto w = open();
    EXPECT_EQ(w->pf_str_eBeyanApiKey(), QStringLiteral("anahtar-123"));
    MdlWQForm::ScriptedMsgBox box;
    portal.cevapla(g8("Beyanname alındı"));
    w->prPortalPost(1);
    ASSERT_EQ(portal.gonderimler().size(), 1);
    const auto g = portal.gonderimler().first();
    EXPECT_EQ(g.kod, QStringLiteral("kdv1"));
    EXPECT_EQ(g.apiKey, QStringLiteral("anahtar-123"));
    EXPECT_FALSE(g.istek.contains("anahtar-123")) << "the key travels enciphered";
    EXPECT_TRUE(g.json.contains(QStringLiteral("\"KDV1_1100\""))) << g.json.toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), g.json);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, g8("1 - Beyanname alındı"));
    EXPECT_TRUE(box.calls().first().footer.isEmpty());
    // No reply: the connection's message with its footer.
    portal.kopar();
    w->prPortalPost(1);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(1).content, g8("İnternet bağlantısı veya ilgili portal hatası."));
    EXPECT_EQ(box.calls().at(1).footer, g8("Daha sonra tekrar deneyin."));
    // Without the send flag only the clipboard gets the text.
    QGuiApplication::clipboard()->clear();
    w->prPortalPost(0);
    // The count is 2 because the post that got no reply was recorded as well; the call with flag 0
    // adds none.
    EXPECT_EQ(portal.gonderimler().size(), 2);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("KDV1_1100")));
    EXPECT_EQ(box.count(), 2);
}

TEST_F(Kdv1GonderimTest, TheFourthDeclarationWritesItsFileAndPostsNothingToTheOffice)
{
    QList<std::pair<int, double>> cagrilar;
    yazici([&](const QString &, const QString &, const QString &, int id, const QDate &, double tutar, quxor::MessageHistory *,
               double) {
        cagrilar << std::pair{id, tutar};
        return true;
    });
    auto w = open(5);
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->setChecked(true);
    MdlWQForm::ScriptedMsgBox box;
    w->action(QStringLiteral("XML"))->trigger();
    ASSERT_EQ(dosyalar(), QStringList{g8("CAG1-Muhasebe-ABC-034203-1234567890-KDV4_1-01.01.2024-31.01.2024.xml")});
    EXPECT_TRUE(oku(w->sonDosya()).contains("<beyanname kodVer=\"KDV4_1\" "));
    // The poster is still called once for this type, but with id 0 and amount 0, where the first
    // declaration passes id 1 and its 200.
    EXPECT_EQ(cagrilar, (QList<std::pair<int, double>>{{0, 0}}));
}

TEST_F(Kdv1GonderimTest, ThePilotRuleShowsOneOfTheTwoItems)
{
    exec(common, g8("DELETE FROM tbl_wq_parametersæ WHERE fld_00_sectionæ = 'beyanname' AND fld_00_keyæ = 'byn_pilotIller'"));
    // Province 034 matches the start of the firm's tax office code 034203, and its pilot begins in
    // 2024.02. Period 1, January, therefore keeps the file item, and period 2, February, gets the
    // portal item.
    exec(common, g8("INSERT INTO tbl_wq_parametersæ ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) VALUES ( 'beyanname', "
                    "'byn_pilotIller', ? )"),
         {QStringLiteral("<byn_pilotIller><kdv1><il kod=\"034\"><baslangic>2024.02</baslangic></il></kdv1></byn_pilotIller>")});
    auto w = open();
    EXPECT_EQ(w->DonemNo(), 1);
    EXPECT_EQ(w->pf_str_gonderimMenu(), QStringLiteral("XML"));
    EXPECT_TRUE(w->action(QStringLiteral("XML"))->isVisible());
    EXPECT_FALSE(w->action(QStringLiteral("menu_jsonPost"))->isVisible());
    // Moving the selection alone must swap the two items; the window is not reopened.
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Down);
    ASSERT_EQ(w->DonemNo(), 2);
    EXPECT_EQ(w->pf_str_gonderimMenu(), QStringLiteral("menu_jsonPost"));
    EXPECT_FALSE(w->action(QStringLiteral("XML"))->isVisible());
    EXPECT_TRUE(w->action(QStringLiteral("menu_jsonPost"))->isVisible());
}

}  // namespace
