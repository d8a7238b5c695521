// The business ledger's module run: the taxpayer switch and what it leaves
// (the status bar, the firm values, the commands of the year and the firm),
// the run's entry with its refusals, and the workstation link's endings.

#include "IslFixture.h"

#include "isl/FrmIsl_Ana.h"
#include "isl/IslKulRapor.h"
#include "isl/IslMenu.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Giris.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/IstemciSocket.h"
#include "common/formats/NetDataStruct.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ModuleEntry.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrSecim.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "testing/ModuleTests.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <functional>

namespace {

class IslSwitch : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        IslRun::setRights(1, 1);
        IslKulRapor::bind();
        FrmQxrAcklm::bind();
        FrmQxrSecim::bind();
        w_ = std::make_unique<FrmIsl_Ana>();
    }
    void TearDown() override
    {
        w_.reset();
        IslFixture::TearDown();
    }
    std::unique_ptr<FrmIsl_Ana> w_;
};

TEST_P(IslSwitch, TheChoiceReachesTheStatusBarAndTheCommandsFollowTheYear)
{
    listChooses(2018);
    EXPECT_TRUE(IslMukellef::gMukSecim(w_.get()));
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2018]"));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("Örnek"));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(2018, 12, 31))));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_gider_old")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_rprkdv1_old")));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("menu_giderGelir_new")));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("group_beyanWeb_new")));
    EXPECT_EQ(w_->menuCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Gelir Stopaj Beyannamesi"));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_pos"))) << "no portal credentials";
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_stokMaliyetDetay")));
    w_->show();
    QApplication::processEvents();
    saveScreenshot(w_.get(), QStringLiteral("FrmIsl_Ana-2018"));
    w_->hide();

    yearExec(2024, QStringLiteral("UPDATE ISL_Firma SET [Stopaj Dönem] = 9, [Kullanıcı Kodu] = 'k', [Parola] = 'p', "
                                  "[Şifre] = 's'"));
    listChooses(2024);
    w_->show();
    QApplication::processEvents();
    auto *scroll = w_->CtlPanel1->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    // The switch as the status bar's click runs it: its panel item lies at
    // the bottom, marked while the list is open.
    w_->menuClick(QStringLiteral("menu_mukGuncel"));
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "the task panel stays at its top after the year switch";
    w_->hide();
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("menu_gider_old")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_giderGelir_new")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("group_beyanWeb_new")));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_rprWebkdv1_new"))) << "no accountant user";
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_giderGelir_new")));
    EXPECT_EQ(w_->menuCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"));
    EXPECT_EQ(w_->panelCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_rprstp"))) << "Stopaj Dönem 9";
    EXPECT_FALSE(w_->panelEnabled(QStringLiteral("menu_rprstp")));
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_pos")));
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_eArsiv")));
}

TEST_P(IslSwitch, CounterFilesGoOnlyWhenTheFileChangesAndAListClosedEmptyKeepsTheTaxpayer)
{
    listChooses(2018);
    bool changed = false;
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    const QString inc = mukDir() + QStringLiteral("2018ISL_Gider.inc");
    QFile f(inc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The same taxpayer and year again: nothing changed, the counters stay.
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(QFileInfo::exists(inc));

    // A list closed without a choice: the taxpayer and its month stay, the
    // firm values are read again.
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(3);
    MdlQuxorGenel::setFirmValues(nullptr);
    quxor::setTaxpayerListHandler([](bool, const QString &) { return quxor::TaxpayerChoice{}; });
    EXPECT_TRUE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_FALSE(changed);
    EXPECT_EQ(mdlOlmazsaOlmaz::giTrhOnarAy(), 3);
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2018));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("Örnek"));

    // "Sonlandır" ends the switch with no title.
    quxor::setTaxpayerListHandler([](bool, const QString &) {
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    EXPECT_TRUE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());

    // Another year: the counters of the folder go.
    listChooses(2024);
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    EXPECT_FALSE(QFileInfo::exists(inc));
}

TEST_P(IslSwitch, AYearWithoutAFirmRecordSaysSo)
{
    yearExec(2018, QStringLiteral("DELETE FROM ISL_Firma"));
    listChooses(2018);
    qx::ScriptedMessages shown;
    bool changed = false;
    (void)IslMukellef::gsMukellef_Degistir(changed, w_.get());
    ASSERT_GE(shown.count(), 1);
    EXPECT_TRUE(shown.lastText().contains(QStringLiteral("firma bilgileri bölümünde hata var!")))
        << shown.lastText().toStdString();
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, 0) << "no window of an earlier taxpayer stays";
}

// Every key of the table, in both eras: a window opens, a message shows, or
// the key says its window is not in this version; none stays silent.
TEST_P(IslSwitch, EveryKeyOpensAWindowOrSaysSomething)
{
    for (const int year : {2018, 2024}) {
        listChooses(year);
        ASSERT_TRUE(IslMukellef::gMukSecim(w_.get()));
        w_->show();
        for (const ModuleMenu::Item &it : IslMenu::table().items) {
            const QString key = QString::fromUtf8(it.key);
            // The module switch leaves the module; the taxpayer list is answered
            // by the test (its key is the switch tested above).
            if (key.startsWith(QLatin1String("MDL_")) || key == QLatin1String("menu_mukGuncel") ||
                !w_->keyEnabled(key) || IslMenu::table().find(key) != &it)
                continue;
            SCOPED_TRACE(key.toStdString() + " " + std::to_string(year));
            EXPECT_GT(quxor::testing::keyAnswers(w_.get(), [&] { w_->menuClick(key); }), 0);
            EXPECT_FALSE(MdlCtlForm::puQuit_bln());
            MdlQuxorGenel::puModulKodAta(1);
            MdlCtlForm::puQuitAta(false);
        }
        w_->hide();
    }
}

QUXOR_ENGINE_SUITE(IslSwitch);

// The plugin's run, entered as the main program enters it.
class IslRunTest : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    QVariantList params(int usageMode, QObject *socket = nullptr) const
    {
        using namespace quxor::ModuleParam;
        QVariantList p = quxor::emptyModuleParams();
        p[DbEngine] = pg() ? 1 : 0;
        p[quxor::ModuleParam::DataRoot] = root();
        p[UsageMode] = usageMode;
        p[UserName] = QStringLiteral("AYŞE");
        if (socket)
            p[Socket] = QVariant::fromValue(socket);
        return p;
    }
    // Runs the module; `onMain` runs once the main window has been showing a while.
    int runWith(const QString &key, const QVariantList &p, const std::function<void(FrmIsl_Ana *)> &onMain)
    {
        QTimer driver;
        int ticks = 0, seen = 0;
        QObject::connect(&driver, &QTimer::timeout, [&]() {
            if (++ticks > 600) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->reject();
                return;
            }
            FrmIsl_Ana *main = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<FrmIsl_Ana *>(w); m && m->isVisible())
                    main = m;
            if (!main || ++seen != 3)
                return;
            onMain(main);
        });
        driver.start(20);
        return IslGiris::QUXOR_MDLIsletme(key, p);
    }
};

TEST_P(IslRunTest, ARunShowsTheChosenTaxpayerAndEscReturnsToTheLauncher)
{
    listChooses(2024);
    QString status, title, heading;
    const int code = runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *main) {
        status = main->statusCaption();
        title = main->windowTitle();
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("lblBaslik")))
            heading = l->text();
        saveScreenshot(main, QStringLiteral("FrmIsl_Ana-2024"));
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(status, taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(title, QStringLiteral("İşletme Defteri"));
    EXPECT_EQ(heading, QStringLiteral("İşletme Defteri\n") + taxpayer() + QStringLiteral(" [2024]")) << "the first entry's heading";
    EXPECT_FALSE(MdlCtlForm::puQuit_bln());
}

TEST_P(IslRunTest, AWrongKeyOrNoTaxpayerEndsTheRunWithoutAWindow)
{
    int listShown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++listShown;
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    bool mainShown = false;
    EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmIsl_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown, 0);
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown, 1);
    EXPECT_FALSE(mainShown);
}

class FakeSock : public QObject, public quxor::IstemciSocket
{
    Q_OBJECT
    Q_INTERFACES(quxor::IstemciSocket)
public:
    QStringList waiting;
    SockSink *sink_ = nullptr;
    void Baslat() override {}
    void Bitir() override {}
    void SetSock(SockSink *s) override { sink_ = s; }
    SockSink *sink() const override { return sink_; }
    void CloseSock() override {}
    bool GetData(QString &data) override
    {
        if (waiting.isEmpty()) {
            data.clear();
            return false;
        }
        data = waiting.takeFirst();
        return true;
    }
    bool SendData(const QString &) override { return true; }
    void Connect(const QString &, int) override {}
    QString Tag() const override { return {}; }
    void setTag(const QString &) override {}
    int State() const override { return 7; }
    void arrive(const QString &command, const QString &info)
    {
        NetDataStruct r;
        r.Version = QStringLiteral("01.00.0000");
        r.Command = command;
        r.Info = info;
        waiting << NetWire::scramble(r.toFixedText());
        if (sink_)
            sink_->Raise_DataArrival(1);
    }
};

TEST_P(IslRunTest, TheMainMachineEndsTheModuleThroughTheLink)
{
    const struct {
        const char *name;
        std::function<void(FakeSock &)> event;
        const char *shown;  // nullptr: ends silently
    } cases[] = {
        {"close order without a text", [](FakeSock &s) { s.arrive(QStringLiteral("KAPAT"), QString()); }, nullptr},
        {"close order with a text",
         [](FakeSock &s) { s.arrive(QStringLiteral("KAPAT"), QStringLiteral("  Sunucu kapatılıyor  ")); },
         "Sunucu kapatılıyor"},
        {"link closed", [](FakeSock &s) { s.sink()->Raise_Close(); },
         "Sunucu ile iletişim kesildi! Program sonlandırılıyor!..."},
        {"socket error 0",
         [](FakeSock &s) {
             bool cancel = false;
             s.sink()->Raise_Error(0, QStringLiteral("yok"), 0, {}, {}, 0, cancel);
         },
         nullptr},
        {"socket error",
         [](FakeSock &s) {
             bool cancel = false;
             s.sink()->Raise_Error(10054, QStringLiteral("bağlantı koptu"), 0, {}, {}, 0, cancel);
         },
         "10054:bağlantı koptu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        listChooses(2024);
        FakeSock sock;
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        const int code = runWith(quxor::moduleStartKey(), params(0, &sock), [&](FrmIsl_Ana *) { c.event(sock); });
        EXPECT_EQ(code, 0);
        QStringList texts;
        for (const auto &m : shown.shown())
            texts << m.text;
        for (const auto &m : box.calls())
            texts << m.content;
        if (c.shown)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join(" / ").toStdString();
        else
            EXPECT_TRUE(texts.isEmpty()) << texts.join(" / ").toStdString();
        EXPECT_EQ(sock.sink(), nullptr) << "the link lets go of the socket";
    }
}

QUXOR_ENGINE_SUITE(IslRunTest);

}  // namespace

#include "ModuleRunTest.moc"
