// The e-declaration windows: the package builder on XML fixtures, the
// package chooser, the main window's entry with the credential check, and the
// automation window against the fake e-declaration site.

#include "quxor/EBeyanGiris.h"
#include "testing/PrintQt.h"
#include "quxor/FrmWQ_EBynAna.h"
#include "quxor/FrmWQ_EBynPkt.h"
#include "quxor/FrmWQ_EBynTool.h"
#include "qxrforms/core/AccountantStore.h"
#include "quxor/core/DeclarationPackage.h"
#include "quxor/core/EBeyanSite.h"
#include "quxor/core/ProgramState.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/helpers/ZipArchive.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeEBeyanSite.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/web/CtlWebMcrsNet.h"
#include "ui/web/WebMacroPlayer.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

using namespace DeclarationPackage;

class EBeyan : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        root_ = path(QStringLiteral("root")) + u'/';
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root_, {}, &err)) << err.toStdString();
        qx::DbConnection::setDataRoot(root_);
        mdlQuxorDB::puDataRootSet(root_);
        QDir().mkpath(xmlFolder(root_));
        ProgramState::setMainState(1);
    }
    void TearDown() override
    {
        FrmWQ_EBynPkt::setClock(nullptr);
        CtlWebMcrsNet::setPlayerFactory(nullptr);
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
    }
    QByteArray putXml(const QString &name)
    {
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n<beyanname kod=\"" + name.toLatin1()
                               + "\">\xdd\xfe\xf0</beyanname>\r\n";
        QFile f(xmlFolder(root_) + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return bytes;
    }
    static QString kdv(int taxpayer, int month)
    {
        const QDate first(2025, month, 1);
        return QStringLiteral("SM001-Muhasebe-T%1-034123-12345678%2-KDV1-%3-%4.xml")
            .arg(taxpayer)
            .arg(taxpayer, 2, 10, QLatin1Char('0'))
            .arg(first.toString(QStringLiteral("dd.MM.yyyy")), first.addMonths(1).addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
    }
    static void selectKind(FrmWQ_EBynPkt &w, const QString &kind)
    {
        QListWidget *k = w.kindsGrid();
        k->clearSelection();
        for (int i = 0; i < k->count(); ++i)
            if (k->item(i)->text() == kind)
                k->item(i)->setSelected(true);
    }
    static QStringList texts(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    static QStringList shownFiles(FrmWQ_EBynPkt &w)
    {
        QStringList out;
        for (int r = 1; r <= w.fileWrapper()->ubItemCount(); ++r)
            out << w.fileWrapper()->ubValues(QStringLiteral("Dosya Adı"), r).toString();
        return out;
    }
    static void clickCheckHeader(FrmWQ_EBynPkt &w)
    {
        QHeaderView *h = w.fileGrid()->tableView()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2));
    }
    QString root_;
};

// ---------------------------------------------------------------- builder

TEST_F(EBeyan, TheBuilderListsByKindAndMonthAndPacksTheTickedFiles)
{
    const QString quarter = QStringLiteral("SM001-İşletme-Q1-007001-22345678901-MUHSGK-01.01.2025-31.03.2025.xml");
    const QByteArray quarterBytes = putXml(quarter);
    const QByteArray marchBytes = putXml(kdv(1, 3));
    putXml(kdv(2, 2));
    putXml(QStringLiteral("SM0012-Muhasebe-X-034123-9999999999-KDV1-01.03.2025-31.03.2025.xml"));
    putXml(QStringLiteral("SM001-Muhasebe-bozuk.xml"));
    FrmWQ_EBynPkt::setClock([] { return QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59)); });
    MdlWQForm::ScriptedMsgBox box;

    FrmWQ_EBynPkt w(QStringLiteral("SM001"), QStringLiteral("Veri Kaynağı : 'x'"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("E-Beyanname Paketi Oluşturma"));
    EXPECT_EQ(w.statusText(), QStringLiteral("Veri Kaynağı : 'x'"));
    EXPECT_EQ(texts(w.kindsGrid()), (QStringList{QStringLiteral("KDV1"), QStringLiteral("MUHSGK")}));
    EXPECT_TRUE(w.packButton()->isEnabled());

    selectKind(w, QStringLiteral("MUHSGK"));
    EXPECT_EQ(texts(w.monthsGrid()), (QStringList{QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart")}));
    w.monthsGrid()->setCurrentRow(1);
    EXPECT_EQ(shownFiles(w), QStringList{quarter}) << "a quarterly file is listed under each of its months";

    w.kindsGrid()->item(0)->setSelected(true);  // both kinds
    EXPECT_EQ(texts(w.monthsGrid()), (QStringList{QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart")}));
    w.monthsGrid()->setCurrentRow(2);
    EXPECT_EQ(shownFiles(w), (QStringList{kdv(1, 3), quarter})) << "the other accountant's SM0012 file is never shown";
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    w.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/FrmWQ_EBynPkt.png"));

    // Nothing ticked: nothing happens.
    QTest::mouseClick(w.packButton(), Qt::LeftButton);
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(QDir(packageFolder(root_)).exists() && !QDir(packageFolder(root_)).isEmpty());

    clickCheckHeader(w);
    EXPECT_TRUE(w.allTicked());
    EXPECT_TRUE(w.fileWrapper()->ubValues(QStringLiteral("Check"), 2).toBool());
    QTest::mouseClick(w.packButton(), Qt::LeftButton);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Paket başarıyla oluşturuldu..."));
    EXPECT_EQ(box.calls().at(0).icons, 64);

    const QString pkt = packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt");
    bool ok = false;
    const QHash<QString, QByteArray> entries = qx::ZipArchive::readAll(pkt, QString(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(entries.keys().size(), 3);
    EXPECT_EQ(entries.value(QStringLiteral("034123_1234567801_KDV1_01032025-31032025.xml")), marchBytes);
    EXPECT_EQ(entries.value(QStringLiteral("007001_22345678901_MUHSGK_01012025-31032025.xml")), quarterBytes);
    EXPECT_EQ(entries.value(QStringLiteral("beyanname-inf/beyanname.mf")), QByteArray("Beyanname-Manifest-Version: 1.0\r\n"));
    EXPECT_FALSE(QFile::exists(xmlFolder(root_) + quarter));
    EXPECT_FALSE(QFile::exists(xmlFolder(root_) + kdv(1, 3)));
    EXPECT_TRUE(QFile::exists(xmlFolder(root_) + kdv(2, 2)));
    EXPECT_EQ(texts(w.kindsGrid()), QStringList{QStringLiteral("KDV1")}) << "the packed kind is gone with its last file";

    // A second build in the same second asks before overwriting; No keeps both.
    w.monthsGrid()->setCurrentRow(0);
    ASSERT_EQ(shownFiles(w), QStringList{kdv(2, 2)});
    clickCheckHeader(w);
    box.answer(7);
    QTest::mouseClick(w.packButton(), Qt::LeftButton);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(1).content, QStringLiteral("Böyle bir dosya zaten var, \r\nüzerine yazmak ister misiniz?"));
    EXPECT_EQ(box.calls().at(1).icons, 48);
    EXPECT_EQ(box.calls().at(1).defButton, 7);
    EXPECT_TRUE(QFile::exists(xmlFolder(root_) + kdv(2, 2)));
    EXPECT_EQ(qx::ZipArchive::readAll(pkt).size(), 3) << "the first package is untouched";

    // The chooser lists it.
    FrmWQ_EBynTool chooser(QStringLiteral("SM001"), w.statusText());
    ASSERT_EQ(chooser.wrapper()->ubItemCount(), 1);
    EXPECT_EQ(chooser.wrapper()->ubValues(QStringLiteral("FileName"), 1).toString(), QStringLiteral("SM001_20250131_235959.pkt"));
    EXPECT_EQ(chooser.wrapper()->ubValues(QStringLiteral("Tarih"), 1).toString(), QStringLiteral("31.01.2025"));
    EXPECT_EQ(chooser.wrapper()->ubValues(QStringLiteral("Saat"), 1).toString(), QStringLiteral("23:59'59"));
}

TEST_F(EBeyan, MoreThanFiveFilesAskFirstAndAFailedCopyKeepsEverySource)
{
    QList<QByteArray> bytes;
    for (int t = 1; t <= 6; ++t)
        bytes << putXml(kdv(t, 4));
    MdlWQForm::ScriptedMsgBox box;
    FrmWQ_EBynPkt w(QStringLiteral("SM001"), QString());
    w.show();
    ASSERT_EQ(w.fileWrapper()->ubItemCount(), 6);
    clickCheckHeader(w);
    w.fileWrapper()->setUbValues(QStringLiteral("Check"), 6, false);
    EXPECT_TRUE(w.fileWrapper()->rebindEX());
    // Exactly five: packed without a question.
    FrmWQ_EBynPkt::setClock([] { return QDateTime(QDate(2025, 5, 2), QTime(9, 0, 0)); });
    ASSERT_FALSE(w.Paketle().isEmpty());
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Paket başarıyla oluşturuldu..."));

    for (int t = 1; t <= 5; ++t)
        bytes[t - 1] = putXml(kdv(t, 4));
    w.ps_xxx_refresh();
    ASSERT_EQ(w.fileWrapper()->ubItemCount(), 6);
    clickCheckHeader(w);
    // Six: the question first, No by default after its countdown.
    box.answer(7);
    EXPECT_TRUE(w.Paketle().isEmpty());
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(1).content, QStringLiteral("5 adet dosyadan fazla paketlenmek isteniyor.\r\nDevam etmek istiyor musunuz?"));
    EXPECT_EQ(box.calls().at(1).type, 4);
    EXPECT_EQ(box.calls().at(1).icons, 32);
    EXPECT_EQ(box.calls().at(1).seconds, 3);

    // Yes, but one file vanished after the list was read: nothing is packed or deleted.
    QFile::remove(xmlFolder(root_) + kdv(4, 4));
    FrmWQ_EBynPkt::setClock([] { return QDateTime(QDate(2025, 5, 2), QTime(9, 0, 1)); });
    box.answer(6);
    EXPECT_TRUE(w.Paketle().isEmpty());
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.calls().at(3).content.startsWith(QStringLiteral("Paket hazırlanırken bir hata oluştu!")));
    EXPECT_EQ(box.calls().at(3).icons, 16);
    EXPECT_FALSE(QFile::exists(packageFolder(root_) + QStringLiteral("SM001_20250502_090001.pkt")));
    for (int t = 1; t <= 6; ++t) {
        if (t == 4)
            continue;
        QFile f(xmlFolder(root_) + kdv(t, 4));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t;
        EXPECT_EQ(f.readAll(), bytes.at(t - 1)) << t;
    }
}

// ---------------------------------------------------------------- chooser

TEST_F(EBeyan, TheChooserOffersTheAccountantsPackagesAndChoosesByButtonEnterOrDoubleClick)
{
    FrmWQ_EBynTool empty(QStringLiteral("SM001"), QString());
    EXPECT_FALSE(empty.button()->isEnabled());
    empty.show();
    QTest::keyClick(empty.grid()->tableView(), Qt::Key_Return);
    EXPECT_TRUE(empty.tag().isEmpty()) << "with the button disabled Enter chooses nothing";

    QDir().mkpath(packageFolder(root_));
    for (const char *n : {"SM001_20250131_235959.pkt", "SM001.PKT", "SM0012_20250101_000000.pkt", "XX_20250101_000000.pkt"})
        QFile(packageFolder(root_) + QString::fromLatin1(n)).open(QIODevice::WriteOnly);
    FrmWQ_EBynTool w(QStringLiteral("SM001"), QStringLiteral("durum"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Paket Seçimi"));
    EXPECT_EQ(w.button()->text(), QStringLiteral("&Paket Gönder"));
    EXPECT_EQ(w.statusText(), QStringLiteral("durum"));
    QStringList names;
    for (int r = 1; r <= w.wrapper()->ubItemCount(); ++r)
        names << w.wrapper()->ubValues(QStringLiteral("FileName"), r).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("SM001.PKT"), QStringLiteral("SM0012_20250101_000000.pkt"),
                                  QStringLiteral("SM001_20250131_235959.pkt")}));
    EXPECT_TRUE(w.wrapper()->ubValues(QStringLiteral("Tarih"), 1).isNull()) << "no date without a \"_\"";
    EXPECT_TRUE(w.button()->isEnabled());

    w.grid()->setRow(1);
    QTest::keyClick(w.grid()->tableView(), Qt::Key_Return);
    EXPECT_EQ(w.tag(), QStringLiteral("-1"));
    EXPECT_EQ(w.PaketAdi(), QStringLiteral("SM001.PKT"));
    EXPECT_FALSE(w.isVisible());

    FrmWQ_EBynTool again(QStringLiteral("SM001"), QString());
    again.show();
    again.grid()->setRow(3);
    QTest::mouseClick(again.button(), Qt::LeftButton);
    EXPECT_EQ(again.PaketAdi(), QStringLiteral("SM001_20250131_235959.pkt"));

    FrmWQ_EBynTool third(QStringLiteral("SM001"), QString());
    third.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    QTableView *view = third.grid()->tableView();
    const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(third.tag(), QStringLiteral("-1"));
    EXPECT_EQ(third.PaketAdi(), QStringLiteral("SM0012_20250101_000000.pkt")) << "a double click chooses the row clicked";
}

// ---------------------------------------------------- main window's entry

class SilentPlayer : public WebMacroPlayer
{
public:
    void initialise() override {}
    long play(const QString &) override { return 1; }
    QString lastError() const override { return QString(); }
    QString lastExtract() const override { return QStringLiteral("NODATA"); }
    int extractCount() const override { return 0; }
    QString extract(int, bool *ok) const override { return *ok = false, QString(); }
    long currentTab() const override { return 1; }
    long tabCount() const override { return 1; }
    QString currentTabCaption() const override { return QString(); }
    void stop() override {}
    void close() override {}
    void showAddressBar(bool) override {}
    void showStatusText(bool) override {}
    void showBrowser(bool) override {}
    void enable(bool) override {}
    void setAddressBarText(const QString &) override {}
    QWidget *hostWidget() override { return nullptr; }
};

TEST_F(EBeyan, TheEntryChecksTheTypedPasswordBeforeTheWindowOpens)
{
    CtlWebMcrsNet::setPlayerFactory([](QWidget *) { return new SilentPlayer; });
    auto cn = mdlQuxorDB::puCn_ado(3);
    ASSERT_EQ(AccountantStore::save(cn, QString(),
                                    {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("SM001")},
                                     {QStringLiteral("SM Parola"), MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("parola 1234"))},
                                     {QStringLiteral("SM Şifre"), MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("sifre789"))}}),
              AccountantStore::Saved);
    const struct {
        const char *code;
        const char *typed;
        const char *message;  // "" when the window opens
    } cases[] = {
        {"SM001", "sifre789", ""},
        {"SM001", "yanlis", "Şifre Doğrulanmadı!."},
        {"SM009", "sifre789", "Kullanıcı Kodu Bulunamıyor!."},
    };
    for (const auto &c : cases) {
        MdlWQForm::ScriptedMsgBox box;
        DialogScript script;
        script.then([&](QDialog *d) {
            auto *in = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_TRUE(in);
            EXPECT_EQ(in->CtlForm1->caption(), QStringLiteral("E-Beyanname Giriş"));
            in->gridEX->setValueC(QStringLiteral("KK"), QString::fromUtf8(c.code));
            in->gridEX->setValueC(QStringLiteral("S"), QString::fromUtf8(c.typed));
            in->cmdOK_Click();
        });
        QString kod, parola, sifre;
        script.then([&](QDialog *d) {
            auto *w = qobject_cast<FrmWQ_EBynAna *>(d);
            ASSERT_TRUE(w);
            kod = w->KulKod();
            parola = w->KulParola();
            sifre = w->KulSifre();
            EXPECT_EQ(w->windowTitle(), QStringLiteral("E-Beyanname İşlemleri"));
            w->close();
        });
        EBeyanGiris::E_Beyanname_Basla(nullptr);
        if (*c.message) {
            ASSERT_EQ(box.count(), 1) << c.code;
            EXPECT_EQ(box.calls().at(0).content, QString::fromUtf8(c.message));
            EXPECT_EQ(script.count(), 1);
        } else {
            EXPECT_EQ(box.count(), 0);
            ASSERT_EQ(script.shown(), (QStringList{QStringLiteral("FrmWQInputBox"), QStringLiteral("FrmWQ_EBynAna")}));
            EXPECT_EQ(kod, QStringLiteral("SM001"));
            EXPECT_EQ(parola, QStringLiteral("parola 1234"));
            EXPECT_EQ(sifre, QStringLiteral("sifre789"));
        }
    }
}

class RecordingPlayer : public SilentPlayer
{
public:
    explicit RecordingPlayer(QStringList *played) : played_(played) {}
    long play(const QString &m) override
    {
        played_->append(m);
        return 1;
    }

private:
    QStringList *played_;
};

TEST_F(EBeyan, SendingStopsBeforeTheLoginWithoutAChoiceOrWhenTheProgramEnds)
{
    QStringList played;
    CtlWebMcrsNet::setPlayerFactory([&played](QWidget *) { return new RecordingPlayer(&played); });
    QDir().mkpath(packageFolder(root_));
    QFile(packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt")).open(QIODevice::WriteOnly);
    FrmWQ_EBynAna w;
    w.setKulKod(QStringLiteral("SM001"));
    played.clear();
    {
        DialogScript script;
        script.then([](QDialog *d) { d->close(); });
        w.menuClick(QStringLiteral("Paket_Gönder"));
        EXPECT_EQ(script.shown(), QStringList{QStringLiteral("FrmWQ_EBynTool")});
    }
    EXPECT_TRUE(played.isEmpty()) << played.join(QStringLiteral(" | ")).toStdString();
    ProgramState::setMainState(0);
    {
        DialogScript script;
        script.then([](QDialog *d) { QTest::keyClick(qobject_cast<FrmWQ_EBynTool *>(d)->grid()->tableView(), Qt::Key_Return); });
        w.menuClick(QStringLiteral("Paket_Gönder"));
    }
    EXPECT_TRUE(played.isEmpty()) << "the program is ending: no login";
}

TEST_F(EBeyan, OldPackagesAndXmlFilesGoOnlyAfterTheQuestion)
{
    putXml(kdv(1, 3));
    QDir().mkpath(xmlFolder(root_) + QStringLiteral("alt"));
    QDir().mkpath(packageFolder(root_));
    QFile(packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt")).open(QIODevice::WriteOnly);
    MdlWQForm::ScriptedMsgBox box;
    box.answer(7);
    EXPECT_FALSE(EBeyanGiris::MNU_KillFile(1));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Tüm E-Beyanname XML Dosyaları Silinecek\r\nEminmisiniz?"));
    EXPECT_EQ(box.calls().at(0).type, 4);
    EXPECT_TRUE(QFile::exists(xmlFolder(root_) + kdv(1, 3)));

    box.answer(6);
    EXPECT_TRUE(EBeyanGiris::MNU_KillFile(1));
    EXPECT_TRUE(QDir(xmlFolder(root_)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(xmlFolder(root_) + QStringLiteral("alt")).exists()) << "files only";
    // Into the trash of this process's home, never one beside the working folder.
    EXPECT_TRUE(qx::trashFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/')));
    EXPECT_TRUE(QFile::exists(qx::trashFolder() + QStringLiteral("/files/") + kdv(1, 3)));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/files/") + kdv(1, 3)));
    EXPECT_TRUE(QFile::exists(packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt")));

    box.answer(6);
    EXPECT_TRUE(EBeyanGiris::MNU_KillFile(0));
    EXPECT_EQ(box.calls().last().content, QStringLiteral("Tüm E-Beyanname Paket Dosyaları Silinecek\r\nEminmisiniz?"));
    EXPECT_TRUE(QDir(packageFolder(root_)).entryList(QDir::Files).isEmpty());
}

// --------------------------------------------- automation window on the site

TEST_F(EBeyan, TheWindowLogsInSendsThePackageAndLogsOutOnTheFakeSite)
{
    quxor::testing::FakeEBeyanSite site(QStringLiteral("SM001"), QStringLiteral("parola 1"), QStringLiteral("sifre7"));
    ASSERT_TRUE(site.start());
    EBeyanSite::setSiteHome(site.home());
    QDir().mkpath(packageFolder(root_));
    const QString pkt = packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt");
    putXml(kdv(1, 3));
    ASSERT_EQ(build(xmlFolder(root_), scan(xmlFolder(root_), QStringLiteral("SM001")), pkt, path(QStringLiteral("tmp"))).result,
              BuildResult::Built);
    QFile f(pkt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pktBytes = f.readAll();

    FrmWQ_EBynAna w;
    w.setKulKod(QStringLiteral("SM001"));
    w.setKulParola(QStringLiteral("parola 1234"));  // typed cut to 8, its blank as a blank
    w.setKulSifre(QStringLiteral("sifre789"));      // typed cut to 6
    EXPECT_FALSE(w.menuAction(QStringLiteral("Rpr_Tahakkuk"))->isVisible());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Rpr_Beyan"))->isVisible());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Oturum_Kapa"))->isEnabled());
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.visited().contains(QStringLiteral("/duyurular.html")); }, 20000))
        << "the announcements page opens with the window";

    // "Paket Gönder" while logged out: choose, log in, then send.
    DialogScript script;
    script.then([](QDialog *d) {
        auto *chooser = qobject_cast<FrmWQ_EBynTool *>(d);
        ASSERT_TRUE(chooser);
        ASSERT_EQ(chooser->wrapper()->ubItemCount(), 1);
        QTest::keyClick(chooser->grid()->tableView(), Qt::Key_Return);
    });
    w.menuClick(QStringLiteral("Paket_Gönder"));
    EXPECT_EQ(script.shown(), QStringList{QStringLiteral("FrmWQ_EBynTool")});
    ASSERT_EQ(site.logins().size(), 1);
    EXPECT_EQ(site.logins().at(0).password, QStringLiteral("parola 1"));
    EXPECT_EQ(site.logins().at(0).secondPassword, QStringLiteral("sifre7"));
    EXPECT_TRUE(w.loggedIn());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Oturum_Aç"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("Oturum_Kapa"))->isEnabled());
    ASSERT_EQ(site.uploads().size(), 1);
    EXPECT_EQ(site.uploads().at(0).fileName, QStringLiteral("SM001_20250131_235959.pkt"));
    EXPECT_EQ(site.uploads().at(0).bytes, pktBytes) << "the site received the package byte for byte";
    EXPECT_EQ(site.checksPressed(), 1);
    EXPECT_EQ(site.visited().last(), QStringLiteral("/sonuc.html"));
    EXPECT_FALSE(w.progressVisible());
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    w.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/FrmWQ_EBynAna.png"));

    // The user logs out: the flag and the menu follow, so a search logs in again.
    w.menuClick(QStringLiteral("Oturum_Kapa"));
    EXPECT_FALSE(site.loggedIn());
    EXPECT_FALSE(w.loggedIn());
    EXPECT_TRUE(w.menuAction(QStringLiteral("Oturum_Aç"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Oturum_Kapa"))->isEnabled());
    EXPECT_EQ(w.webMacros()->checkerSlots(), 0);
    w.menuClick(QStringLiteral("Paket_Arama"));
    EXPECT_EQ(site.logins().size(), 2);
    EXPECT_EQ(site.visited().last(), QStringLiteral("/paketara.html"));

    // The site ends the session by itself: the next check switches the menu
    // back and shows the announcements.
    w.webMacros()->setCheckerInterval(300);
    site.endSession();
    w.webMacros()->doRun(QStringLiteral("URL GOTO=") + site.home() + QStringLiteral("anasayfa.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.loggedIn(); }, 10000));
    EXPECT_TRUE(w.menuAction(QStringLiteral("Oturum_Aç"))->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.visited().last() == QStringLiteral("/duyurular.html"); }, 10000));

    w.close();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
