// The office module's run, entered as the main program enters it: the
// chosen office in the status bar and the next-module code back, a refused
// start key and no office chosen without a window, and the main machine's
// endings through the workstation link.
#include "OtoFixture.h"

#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Giris.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ModuleEntry.h"
#include "istemci/ClsSMTP.h"
#include "testing/ModuleTests.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>

namespace {

class OtoModuleRun : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    QVariantList params(int usageMode, QObject *socket = nullptr) const
    {
        return quxor::testing::moduleParams(pg(), root(), usageMode, socket);
    }
    // Runs the module; `onMain` once the main window has been showing a while.
    int runWith(const QString &key, const QVariantList &p, const std::function<void(FrmOto_Ana *)> &onMain)
    {
        bool hung = false;
        const int code = quxor::testing::runWhenShown(
            QStringLiteral("FrmOto_Ana"), [&] { return OtoGiris::QUXOR_MDLOtomasyon(key, p); },
            [&](QWidget *w) { onMain(static_cast<FrmOto_Ana *>(w)); }, &hung);
        EXPECT_FALSE(hung) << "the run did not come back";
        return code;
    }
};

TEST_P(OtoModuleRun, TheChosenOfficeShowsAndEscReturnsToTheLauncher)
{
    listChooses(2024);
    QString status, title;
    const int code = runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *main) {
        status = main->statusCaption();
        title = main->windowTitle();
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(status, office() + QStringLiteral(" [2024]"));
    EXPECT_EQ(title, QStringLiteral("Muhasebe Ofis Otomasyonu"));
    EXPECT_FALSE(MdlCtlForm::puQuit_bln());
}

TEST_P(OtoModuleRun, AWrongKeyOrNoOfficeEndsTheRunWithoutAWindowAndWritesNothing)
{
    listAnswers(QStringLiteral("Sonlandır"));
    bool mainShown = false;
    EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown_, 0);
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown_, 1);
    EXPECT_FALSE(mainShown);
    listAnswers(QStringLiteral("Dizin Bulunamadı"));
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_FALSE(mainShown);
    const qx::DbConnectionPtr cn = qx::DbConnection::open(officeDir() + yearFileName(2024), engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef")), QStringLiteral("1")) << "the office file is as it was";
    cn->close();
}

// A year file whose shape the repair cannot mend (a view where a table of the
// office belongs, with a column short): the choice says the file is broken,
// the main window does not open on it, and the file keeps what it held.
TEST_P(OtoModuleRun, AnOfficeYearThatCannotBeRepairedIsNamedAndLeftAsItWas)
{
    yearExec(office(), 2024, QStringLiteral("DROP TABLE Noter_Bilgi"));
    yearExec(office(), 2024, QStringLiteral("CREATE VIEW Noter_Bilgi AS SELECT [Mükellef Kodu] AS RowId, [Soyadı (Ünvanı)] AS [Noterlik] FROM Mukellef"));
    listChooses(2024);
    qx::ScriptedMessages shown;
    MdlWQForm::ScriptedMsgBox box;
    bool mainShown = false;
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *w) {
                  mainShown = true;
                  QTest::keyClick(w, Qt::Key_Escape);
              }),
              1);
    QStringList texts;
    for (const auto &m : shown.shown())
        texts << m.text;
    for (const auto &b : box.calls())
        texts << b.content;
    EXPECT_TRUE(texts.join(u'|').contains(yearFileName(2024) + QStringLiteral("' dosyası bozuk!..."))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(mainShown) << "no main window on a broken year";
    const qx::DbConnectionPtr cn = qx::DbConnection::open(officeDir() + yearFileName(2024), engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT RowId, [Noterlik] FROM Noter_Bilgi")),
              MdlOto::maliMusavirKodu() + u'|' + office())
        << "the view is left as it was";
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef")), QStringLiteral("1"));
    cn->close();

    // Switched to from another office: the other office stays chosen.
    listChooses(2024, other());
    QString before, after, place;
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *w) {
                  before = w->statusCaption();
                  listChooses(2024);
                  EXPECT_FALSE(OtoMukellef::gMukSecim(w));
                  after = w->statusCaption();
                  place = mdlQuxorDB::puMukDir_str();
                  QTest::keyClick(w, Qt::Key_Escape);
              }),
              1);
    EXPECT_EQ(before, other() + QStringLiteral(" [2024]"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(place, officeDir(other()));
}

TEST_P(OtoModuleRun, TheMainMachineEndsTheModuleThroughTheLink)
{
    quxor::testing::expectLinkEndings([&](QObject *sock, const std::function<void(QWidget *)> &act) {
        listChooses(2024);
        return runWith(quxor::moduleStartKey(), params(0, sock), [&](FrmOto_Ana *w) { act(w); });
    });
}

// The real client socket connected to the loopback main machine, handed to
// the run as the program hands it over; the chosen office shows in each run.
TEST_P(OtoModuleRun, TheLoopbackMainMachineEndsTheRunThroughTheLink)
{
    ClsSMTP sock;
    quxor::testing::expectLoopbackEndings(sock, [&](QObject *s, const std::function<void(QWidget *)> &act) {
        listChooses(2024);
        QString status;
        const int code = runWith(quxor::moduleStartKey(), params(0, s), [&](FrmOto_Ana *w) {
            status = w->statusCaption();
            act(w);
        });
        EXPECT_EQ(status, office() + QStringLiteral(" [2024]"));
        return code;
    });
}

QUXOR_ENGINE_SUITE(OtoModuleRun);

}  // namespace
