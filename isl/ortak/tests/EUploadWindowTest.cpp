// "Bilgi Gönder (upload)" over the demo's 2024 expense documents against the
// fake service: the list grouped by what each document needs, the header
// toggle, and "&Son" sending the ticked ones in the order create, update,
// delete.
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbyndownload.h"
#include "isl/ortak/frmdftbynHzmtMal.h"
#include "isl/ortak/frmdftbynupload.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/helpers/QxCore.h"
#include "common/formats/FormatsSettings.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "testing/fixtures/DemoDftrByn.h"
#include "testing/fixtures/EngineTest.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/ModuleChrome.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

namespace eupload_window {

quxor::testing::FakeReply FakeReplyOf(const char *json) { return quxor::testing::FakeReply::json(QByteArray(json)); }

QString u8w(const char *s) { return QString::fromUtf8(s); }

// Runs the upload windows against a local fake of the service, with the demo documents as data.
// The download fixture below inherits the whole setting, so a change in SetUp() affects both
// suites.
class EUploadWindow : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    // The value provider and the firm values are held outside the fixture and would carry over
    // into the next test. The provider is replaced by one that returns empty values, and the firm
    // values are dropped.
    void resetModuleState() override
    {
        mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &) { return QVariant(); });
        MdlQuxorGenel::setFirmValues(nullptr);
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base's failure or skip does not end this function by itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        MdlCtlForm::bindThemeReceiver();
        // Theme_Load() answers false when the theme has loaded, hence the reversed expectation.
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
        QString e;
        ASSERT_TRUE(quxor::testing::buildDemoDftrByn(year(), 2024, &e)) << e.toStdString();
        ASSERT_TRUE(fake.start());
        // The program reads the service's addresses from a table, so the base address and each
        // path are overwritten with those of the fake, once it has started.
        run(common(), u8w("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        for (const auto &[key, path] : quxor::testing::FakeDefterBeyanService::paths())
            run(common(), u8w("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {path, key});
        fake.setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
        // The demo's uploaded expense documents as the service keeps them.
        for (const char *id : {"demo-gd-2", "demo-gd-3", "demo-gd-4"})
            (void)fake.addBelge(QStringLiteral("gider"), QJsonObject{{"id", QString::fromLatin1(id)}});
        // Stands in for the firm's settings: the two API keys get fixed texts and any other name
        // gets the same ten-digit number.
        mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &k) -> QVariant {
            if (k == QLatin1String("SM apiKey"))
                return QStringLiteral("KEY");
            if (k == QLatin1String("SM apiSecret"))
                return QStringLiteral("SECRET");
            return QStringLiteral("1234567890");
        });
    }
    // Turns the grouped tree into one text per group: its title, a colon and the fourth column of
    // its rows, each with "+" if ticked or "-" if not. A group with one ticked row reads
    // "Güncellenecekler:B 000214+".
    static QStringList shown(QTreeWidget *t)
    {
        QStringList out;
        for (int g = 0; g < t->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = t->topLevelItem(g);
            QStringList rows;
            for (int i = 0; i < group->childCount(); ++i)
                rows.append(group->child(i)->text(3) + (group->child(i)->checkState(0) == Qt::Checked ? "+" : "-"));
            out.append(group->text(0) + u':' + rows.join(u','));
        }
        return out;
    }
    // A member of the fixture, so the service outlives the windows, which are local to the tests.
    quxor::testing::FakeDefterBeyanService fake;
};

TEST_P(EUploadWindow, ListsByStateTogglesAndSendsCreateUpdateDeleteInOrder)
{
    qx::ScriptedMessages msgs;
    frmdftbynupload w(nullptr);
    // With -1 the side stays open to choice; the next test passes 1 and finds it locked.
    w.setUploadSelect(-1);
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_TRUE(w.taraf()->isEnabled());
    // Leaving the first page fills the list.
    w.wizard()->Press_Next();
    // One document for each of the three needs, all ticked from the start.
    const QStringList all = {u8w("İlk Kez Gönderilecekler:A 000101+"), u8w("Güncellenecekler:B 000214+"),
                             u8w("Silinecekler:C 000377+")};
    EXPECT_EQ(shown(w.liste()), all);
    // The header's check column clears every row, then ticks them again.
    const QPoint head(w.liste()->header()->sectionViewportPosition(0) + 2, 4);
    // The click goes to the header's viewport, the widget that receives its mouse events, at a
    // point just inside the first section.
    QTest::mouseClick(w.liste()->header()->viewport(), Qt::LeftButton, {}, head);
    // The three selections are joined, so the result is empty only when no group has a ticked row
    // left.
    EXPECT_EQ(w.secilenler(1) + w.secilenler(2) + w.secilenler(3), QString());
    QTest::mouseClick(w.liste()->header()->viewport(), Qt::LeftButton, {}, head);
    EXPECT_EQ(shown(w.liste()), all);

    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    // The picture is taken on one engine only, as the other run would overwrite it under the same
    // name.
    if (!pg() && QDir().mkpath(dir))
        EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/frmdftbynupload.png")));

    w.wizard()->Press_Finish();
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    EXPECT_TRUE(w.isOK());
    QStringList order;
    // Keeps what follows "/gider/", which is 7 characters long, so a path ending in
    // "/gider/create" becomes "create". Requests to other addresses are left out.
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        if (r.path.contains("/gider/"))
            order.append(QString::fromLatin1(r.path.mid(r.path.indexOf("/gider/") + 7)));
    // The create and the update are each followed by a reading of the same document, whose id for
    // the new one is B1; the delete comes last and needs no reading.
    EXPECT_EQ(order, QStringList({"create", "findById/B1", "update", "findById/demo-gd-2", "delete"}));
    // Three documents are asked for and two come back: the first now carries the service's id, the
    // second keeps its own and the deleted one is gone here too.
    EXPECT_EQ(rows(u8w("SELECT fld_00_refæ, fld_02_idæ FROM tbl_isl_giderMacæ WHERE fld_00_refæ IN ( 1, 2, 3 ) ORDER BY 1")),
              QStringLiteral("1|B1;2|demo-gd-2"));
    // Nothing is left waiting for upload.
    EXPECT_EQ(count(u8w("SELECT COUNT(*) FROM sql_isl_uploadGideræ")), 0);
    // The lines of the two documents sent must have received ids as well, not just their headers.
    EXPECT_EQ(count(u8w("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ IN ( 1, 2 ) AND fld_02_idæ IS NULL")), 0);
}

TEST_P(EUploadWindow, AFixedSideIsLockedAndNoTickedProcessListsNothing)
{
    frmdftbynupload w(nullptr);
    // setProperty() returns true only for a property the class declares, so this also checks that
    // the side can be set by name.
    ASSERT_TRUE(w.setProperty("uploadSelect", 1));
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.taraf()->currentIndex(), 1);
    EXPECT_FALSE(w.taraf()->isEnabled());
    // The boxes are found by object name; renaming them in the window breaks this loop.
    for (const char *name : {"create", "update", "delete"})
        w.findChild<QCheckBox *>(u8w(name))->setChecked(false);
    w.wizard()->Press_Next();
    EXPECT_EQ(w.liste()->topLevelItemCount(), 0);
    w.wizard()->Press_Finish();
    // With no process ticked, neither listing nor finishing contacts the service.
    EXPECT_EQ(fake.http.requestCount(), 0);
}

TEST_P(EUploadWindow, TheSubTypeDownloadAsksThenBringsBothListsOfTheBusinessLedger)
{
    // Despite its name, failNext() is used here to prepare a successful answer for the next
    // request to that path.
    fake.failNext("/kod/hizmetSatisiAltTuru", FakeReplyOf(R"({"status":200,"resultContainer":[{"kod":"HS7","id":"H7","kayitTuru":"Danışmanlık"}]})"));
    fake.failNext("/kod/ticariMalAltTuru", FakeReplyOf(R"({"status":200,"resultContainer":[{"kod":"TM3","id":"T3","kayitTuru":"Yedek parça"}]})"));
    // Joins both sub-type tables into one text with a slash between them, so a single comparison
    // covers the two.
    const auto lists = [&] {
        const qx::DbConnectionPtr own = mdlQuxorDB::puCn_ado(4);
        return rows(own, u8w("SELECT fld_02_kodæ, fld_02_idæ, fld_02_kayitTuruæ FROM tbl_hizmetSatisiAltTuruæ")) + u'/' +
               rows(own, u8w("SELECT fld_02_kodæ, fld_02_idæ, fld_02_kayitTuruæ FROM tbl_ticariMalAltTuruæ"));
    };
    // Kept for comparison, so the refusal is checked without assuming that the tables start empty.
    const QString before = lists();
    {
        qx::ScriptedMessages msgs;
        // Answering no must leave the service uncontacted and both tables unchanged.
        msgs.answer(qx::ResNo);
        mdlDftrByn::gs_xxx_sistemDownload(nullptr);
        EXPECT_EQ(fake.http.requestCount(), 0);
        EXPECT_EQ(lists(), before);
    }
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    mdlDftrByn::gs_xxx_sistemDownload(nullptr);
    // The whole content is compared, so rows other than those just downloaded would fail here.
    EXPECT_EQ(lists(), u8w("HS7|H7|Danışmanlık/TM3|T3|Yedek parça"));
    // Two messages: the question and the closing notice.
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_EQ(msgs.lastText(), MdlQuxorGenel::APP_message(QStringLiteral("sistemDownloadOK")));
}

TEST_P(EUploadWindow, TheSubTypeWindowAddsRefusesADuplicateAndDeletesAtTheServiceFirst)
{
    qx::ScriptedMessages msgs;
    frmdftbynHzmtMal w(nullptr, 2);
    // The same name is offered twice, so the second attempt meets the row made by the first.
    QStringList names{u8w("Danışmanlık"), u8w("Danışmanlık")};
    // Replaces the name prompt: each call takes the next name, and an empty list counts as the
    // user giving up.
    w.setNameAsk([&](const QString &title, const QString &, const QString &) -> std::optional<QString> {
        EXPECT_EQ(title, u8w("Hizmet alt türü (yeni)"));
        return names.isEmpty() ? std::nullopt : std::optional<QString>(names.takeFirst());
    });
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.windowTitle(), u8w("Hizmet Satışları alt türü işlemleri"));
    EXPECT_EQ(w.liste()->rowCount(), 0);
    // Deleting is disabled while the list is empty and becomes available with the first row.
    EXPECT_FALSE(w.action(QStringLiteral("itemSil"))->isEnabled());
    w.chrome()->clickItem(w.action(QStringLiteral("itemYeni")));
    ASSERT_EQ(w.liste()->rowCount(), 1);
    EXPECT_EQ(w.liste()->item(0, 0)->text() + u'|' + w.liste()->item(0, 1)->text() + u'|' + w.liste()->item(0, 2)->text(),
              u8w("Danışmanlık|HS1|2"));
    EXPECT_TRUE(w.action(QStringLiteral("itemSil"))->isEnabled());
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    if (!pg() && QDir().mkpath(dir))
        EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/frmdftbynHzmtMal.png")));
    w.chrome()->clickItem(w.action(QStringLiteral("itemYeni")));
    // The duplicate is refused with a message and adds no second row.
    EXPECT_EQ(msgs.lastText(), MdlQuxorGenel::APP_message(QStringLiteral("kayitZatenVar")));
    EXPECT_EQ(w.liste()->rowCount(), 1);
    // The row is selected and the answer queued before the click, since the command works on the
    // selection and asks at once.
    w.liste()->selectRow(0);
    msgs.answer(qx::ResYes);
    w.chrome()->clickItem(w.action(QStringLiteral("itemSil")));
    EXPECT_EQ(w.liste()->rowCount(), 0);
    // The entry must be gone at the service as well as from the list.
    EXPECT_TRUE(fake.altTurler("hizmetSatis").isEmpty());
}

QUXOR_ENGINE_SUITE(EUploadWindow);

}  // namespace eupload_window

namespace edownload_window {

using eupload_window::u8w;

// Adds nothing of its own; the separate name gives the download tests their own suite without
// repeating the upload tests.
class EDownloadWindow : public eupload_window::EUploadWindow
{
};

TEST_P(EDownloadWindow, TamamAsksThenBringsAServiceDocumentAndEqualiseSaysWhatItRemoved)
{
    // This document exists at the service alone. Its date lies inside the February range chosen
    // below, and the returned id is how it is found locally afterwards.
    const QString id = fake.addBelge(
        QStringLiteral("gider"),
        QJsonObject{{"belgeTarihi", "2024-02-20"},
                    {"giderBelgeTuruKodu", "1"},
                    {"belgeSeriNo", "W"},
                    {"belgeSiraNo", "9001"},
                    {"belgeTutari", 300},
                    {"giderBelgeDetay", QJsonArray{QJsonObject{{"alisTuruKodu", "1"}, {"giderKayitTuruKodu", "3"}, {"tutar", 300}}}}});
    qx::ScriptedMessages msgs;
    {
        // "Vazgeç" with nothing running closes the window, contacting nothing.
        frmdftbyndownload w(nullptr);
        ASSERT_TRUE(w.load());
        w.show();
        w.chrome()->clickItem(w.action(u8w("Vazgeç")));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
        EXPECT_EQ(fake.http.requestCount(), 0);
    }
    {
        frmdftbyndownload w(nullptr);
        // Type 0 is the download and type 1, used further down, the equalising. The fixed
        // selection locks the side, which stays open when none is set.
        w.setMeType(0);
        w.setMeSelect(0);
        ASSERT_TRUE(w.load());
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Bilgi Al (download)"));
        EXPECT_FALSE(w.taraf()->isEnabled());
        w.ilk()->setDate(QDate(2024, 2, 1));
        w.son()->setDate(QDate(2024, 2, 29));
        // After a no the window remains usable, so the same one is confirmed a second time with
        // yes.
        msgs.answer(qx::ResNo);
        w.chrome()->clickItem(w.action(QStringLiteral("Tamam")));
        EXPECT_FALSE(w.isOK());
        EXPECT_EQ(msgs.lastText(), u8w("İlgili kayıtlar Defter-Beyan esas alınarak güncellenecek emin misiniz?"));
        const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
        // Lets pending events run, so the picture shows the window in its settled state.
        QCoreApplication::processEvents();
        if (!pg() && QDir().mkpath(dir))
            EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/frmdftbyndownload.png")));
        msgs.answer(qx::ResYes);
        w.chrome()->clickItem(w.action(QStringLiteral("Tamam")));
        EXPECT_TRUE(w.isOK());
    }
    // Header and line are counted separately: the document must arrive once, with its single line
    // attached to it.
    EXPECT_EQ(count(u8w("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_02_idæ = ? AND fld_02_belgeSiraNoæ = '9001'"), {id}), 1);
    EXPECT_EQ(count(u8w("SELECT COUNT(*) FROM tbl_isl_giderDacæ d INNER JOIN tbl_isl_giderMacæ m ON d.fld_01_refæ = m.fld_00_refæ "
                        "WHERE m.fld_02_idæ = ?"),
                    {id}),
              1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("1 kayıt bulundu."));

    // Equalise over March: the demo's uploaded documents the service lacks
    // and that did not change here go.
    msgs.clear();
    {
        frmdftbyndownload w(nullptr);
        w.setMeType(1);
        ASSERT_TRUE(w.load());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Eşitle"));
        EXPECT_TRUE(w.taraf()->isEnabled());
        w.ilk()->setDate(QDate(2024, 3, 1));
        w.son()->setDate(QDate(2024, 3, 31));
        // SetUp() gave the fake this document, so the address is overridden to answer with status
        // 200 and no content, which makes the document count as missing at the service.
        fake.http.route("POST", "/real/gider/findById/demo-gd-4", quxor::testing::FakeReply::json(R"({"status":200,"resultContainer":null})"));
        msgs.answer(qx::ResYes);
        w.menuClick(QStringLiteral("Tamam"));
        EXPECT_TRUE(w.isOK());
    }
    // The count in the message is 1 because the overridden document is the one found missing in
    // March.
    EXPECT_EQ(msgs.lastText(), u8w("Sistemden silinmiş toplam '1' kayıt bulundu.\nBu kayıtlar sisteminizden silindi."));
    EXPECT_EQ(count(u8w("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_02_idæ = 'demo-gd-4'")), 0);
}

QUXOR_ENGINE_SUITE(EDownloadWindow);

}  // namespace edownload_window
