// The e-ledger status window: the sent months of the status record, the
// integrator's log as columns, and the status query against a fake of the
// maker's web API.
#include "MuhFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/XmlNode.h"
#include "common/helpers/MessageSeam.h"
#include "common/formats/mdlChlString.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/MdlMuhasebe_EDefterDurum.h"
#include "muh/transfer/FrmMuhXMLAlVer.h"
#include "testing/fakes/FakeHttpService.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>

namespace {

using quxor::testing::FakeHandler;
using quxor::testing::FakeHttpService;
using quxor::testing::FakeReply;
using quxor::testing::FakeRequest;

// The second data line ends in ";" with nothing after it, so its third field is empty. The columns
// test expects a trailing tab for it, which shows that an empty field still takes its column.
const QString kLogMarch = QStringLiteral("Tarih;Durum;Açıklama\n01.04.2024;Gönderildi;Berat bekleniyor\n02.04.2024;Onaylandı;\n");

// The tests set up the world through the helpers before they build the window: record and
// integrator write what the window reads from the year database, and serve points the web API
// address at a fake. SetUp leaves a record of two months, March with log lines and April with a
// heading alone, so a test needs to write a record only for another case.
class EDefterDurumWindow : public MuhFixture
{
protected:
    // The base SetUp comes first because the directory and the year file come from it. A failed
    // ASSERT there only returns from the base method, so HasFatalFailure has to be asked here
    // before going on.
    void SetUp() override
    {
        MuhFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Directory and year file are chosen before puCn_ado(1) is called, as the connection asked
        // for is the one of that year.
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
        year_ = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(year_);
        // The settings go to a folder of the test, so the API address that serve writes lands
        // there.
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // The March log goes in as element text and is therefore escaped. The April element holds
        // only its heading line, which gives the tests a month whose log table is empty.
        record(QStringLiteral("<e-defter><sendBook id=\"ref-3\" date1=\"01.03.2024\" date2=\"31.03.2024\">%1</sendBook>"
                              "<sendBook id=\"ref-4\" date1=\"01.04.2024\" date2=\"30.04.2024\">Tarih;Durum\n</sendBook>"
                              "</e-defter>")
                   .arg(kLogMarch.toHtmlEscaped()));
    }
    // The API address is cleared while the settings folder is still the test's own, and only then
    // is the folder given back. The firm values and the connection are process or fixture state
    // that would reach past the test, so both are dropped before the base takes its files down.
    void TearDown() override
    {
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingsFolder(QString());
        MdlQuxorGenel::setFirmValues(nullptr);
        year_.reset();
        MuhFixture::TearDown();
    }
    // Replaces the whole record; an empty text stands for a year in which nothing was sent.
    // recordIds reads the same record back after a query.
    void record(const QString &text)
    {
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DURUM"),
                                MdlQuxorGenel::PrmTaxpayerYear, text);
    }
    // Gives the references in the order of the record. A record that cannot be read gives an empty
    // list, the same as one without months, so a comparison with expected ids fails instead of
    // stopping on an error.
    QStringList recordIds()
    {
        qx::formats::XmlNode doc;
        QStringList ids;
        if (!doc.loadXml(MdlMuhasebe::eDefterDurumKaydi_str()))
            return ids;
        for (int i = 0; i < doc.childCount(); ++i)
            ids << doc.child(i).attr(QStringLiteral("id"));
        return ids;
    }
    // Writes the integrator's code, user name and password as firm fields of 2024. The password is
    // stored through gs_xxx_sifreYaz, and its ";" checks that the character survives the way to
    // the request, where the fake sees "p;4ss" again.
    void integrator(const QString &code)
    {
        setFirm(2024, QStringLiteral("fld_00_edefterEntegratoræ"), code, QStringLiteral("TEXT"));
        setFirm(2024, QStringLiteral("fld_00_edefterUsernameæ"), QStringLiteral("uyum.kullanici"), QStringLiteral("TEXT"));
        setFirm(2024, QStringLiteral("fld_00_edefterPasswordæ"), MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("p;4ss")),
                QStringLiteral("TEXT"));
        // The firm values in memory are a snapshot. After the fields change they are read again
        // over a fresh connection, otherwise the window would still work with the earlier
        // integrator.
        year_ = mdlQuxorDB::puCn_ado(1);
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
    }
    // The keys go to the table view inside the grid, which needs the focus first; the grid moves
    // its current row from there and the log follows.
    void key(FrmMuhXMLAlVer &w, Qt::Key k)
    {
        QWidget *view = w.gridDurum()->tableView();
        view->setFocus();
        QTest::keyClick(view, k);
    }
    // A fake answering every status query with the status and log items;
    // the references asked land in `asked`.
    void serve(FakeHttpService &fake, int status, const QString &log, QStringList *asked)
    {
        ASSERT_TRUE(fake.start());
        // The address is written after start, when the fake can tell its own base URL. A later
        // call for another fake overwrites it, so the last one served is the one asked.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseUrl() + QStringLiteral("/api"));
        // Status and log are captured by copy because they are parameters that end with serve,
        // while the handler runs later. The list is captured as a pointer to the caller's own, so
        // it has to exist for as long as requests can arrive.
        fake.route("POST", "/api", FakeHandler([status, log, asked](const FakeRequest &r) {
            qx::formats::XmlNode doc;
            // A request the fake cannot read answers as an unknown command: the test's checks then fail.
            (void)doc.loadBytes(r.body);
            (void)mdlChlString::puXmlUnpack(doc);
            // One entry holds command, endpoint, reference and password with a blank between them,
            // for example "edefter[durum] uyumkurumsal ref-3 p;4ss". A null pointer means the
            // caller does not want the requests noted.
            if (asked)
                asked->append(doc.childContent(QStringLiteral("header|command")) + QLatin1Char(' ')
                              + doc.childContent(QStringLiteral("parameters|fld_str_endPointæ")) + QLatin1Char(' ')
                              + doc.childContent(QStringLiteral("parameters|fld_str_referenceæ")) + QLatin1Char(' ')
                              + doc.childContent(QStringLiteral("parameters|fld_str_passwordæ")));
            // The status fills %1 first and the log fills %2 last, so a percent sign inside a log
            // would not be taken for a marker. The log is escaped because it travels as element
            // text.
            const QString body = QStringLiteral("<webApi><status>%1</status><message>Sorgu tamamlandı.</message>"
                                                "<logitems>%2</logitems></webApi>")
                                     .arg(status)
                                     .arg(log.toHtmlEscaped());
            return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
        }));
    }
    // The type is set before the window is shown, since it decides that this frame opens as the
    // status window. The wait for activation matters for the key events sent afterwards.
    void show(FrmMuhXMLAlVer &w)
    {
        w.setPupAlVerType_enm(2);
        w.resize(660, 520);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    // The connection the firm values are read from. integrator replaces it, and TearDown releases
    // it before the base fixture ends.
    qx::DbConnectionPtr year_;
};

// Relies on the first row being current when the window opens: the March log is expected in the
// view before any key is sent.
TEST_F(EDefterDurumWindow, TheSentMonthsAndTheLogWithoutItsHeading)
{
    integrator(QStringLiteral("UYUMSOFT_BILGI"));
    FrmMuhXMLAlVer w;
    show(w);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("E-Defter Durum Sorgulama"));
    EXPECT_TRUE(w.chrome()->ButtonMenu());
    EXPECT_FALSE(w.TabControl1()->isVisible()) << "no wizard pages in the status window";
    ASSERT_EQ(w.gridDurum()->rowCount(), 2);
    EXPECT_EQ(w.cGridDurum1()->valueRC(1, QStringLiteral("date1")).toString(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(w.cGridDurum1()->valueRC(2, QStringLiteral("date2")).toString(), QStringLiteral("30.04.2024"));
    // The reference and the raw log stay in the grid as hidden columns, so other tests can still
    // read the id of a row by its key.
    EXPECT_FALSE(w.gridDurum()->columns().item(QStringLiteral("id"))->visible());
    EXPECT_FALSE(w.gridDurum()->columns().item(QStringLiteral("csvData"))->visible());
    QStringList panes;
    for (QDockWidget *p : w.dPane()->panes())
        panes << p->windowTitle();
    EXPECT_EQ(panes, QStringList({QStringLiteral("E-Defter"), QStringLiteral("Durum")}));
    // The heading line gone, ";" fields as tab columns.
    EXPECT_EQ(w.logView()->toPlainText(),
              QStringLiteral("01.04.2024\tGönderildi\tBerat bekleniyor\n02.04.2024\tOnaylandı\t"));
    EXPECT_TRUE(w.logView()->isReadOnly());
    // April's log consists of its heading, and with that line dropped nothing is left to show.
    key(w, Qt::Key_Down);
    EXPECT_EQ(w.cGridDurum1()->row(), 2);
    EXPECT_EQ(w.logView()->toPlainText(), QString()) << "a log of the heading alone";
    // Back to March, so the picture shows a filled log.
    key(w, Qt::Key_Up);
    QTest::qWait(800);  // the chrome's start-up mask
    saveScreenshot(&w, QStringLiteral("FrmMuhXMLAlVer-2.png"));
}

// Calls the two conversions directly, without a window, for inputs that would be tedious to reach
// through the record.
TEST_F(EDefterDurumWindow, TheLogTableCases)
{
    // The table text separates its lines with "\r\n", while the log view's plain text in the test
    // above has "\n". In the second case "x\ty;2" becomes "xy\t2": a tab left inside the first
    // field would look like one more column.
    const struct {
        const char *name, *log, *table;
    } cases[] = {
        {"heading dropped, fields as columns", "A;B\n1;2\n3;4", "1\t2\r\n3\t4"},
        {"tabs inside a field are taken out", "A;B\nx\ty;2", "xy\t2"},
        {"heading alone", "A;B;C", ""},
        {"empty", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MdlMuhasebe::prLogCsv_str(QString::fromUtf8(c.log)), QString::fromUtf8(c.table)) << c.name;
    // Both an empty and a cut-off record give a grid source with no rows, not a null pointer,
    // since the result is dereferenced at once.
    EXPECT_EQ(MdlMuhasebe::prDurumCsv_obj(QString())->rowCount(), 0);
    EXPECT_EQ(MdlMuhasebe::prDurumCsv_obj(QStringLiteral("<e-defter><sendBook"))->rowCount(), 0) << "unreadable record";
}

// The integrator is one that can be queried and the fake is ready to answer, so the missing months
// are the only reason left for the command to be off.
TEST_F(EDefterDurumWindow, AnEmptyRecordLeavesTheQueryDisabled)
{
    record(QString());
    integrator(QStringLiteral("UYUMSOFT_BILGI"));
    FakeHttpService fake;
    QStringList asked;
    serve(fake, 1, QStringLiteral("x"), &asked);
    FrmMuhXMLAlVer w;
    show(w);
    EXPECT_EQ(w.gridDurum()->rowCount(), 0);
    // The menu settles its enabled state when it is about to open, so the signal is sent by hand
    // before the state is read.
    emit w.chrome()->BeforeMenuShow();
    EXPECT_FALSE(w.chrome()->menu()->enabled(QStringLiteral("keyEdefterSorgu")));
    // The click is sent to the disabled command all the same; the empty list shows that no request
    // leaves by this way either.
    w.chrome()->MenuEmulateClick(QStringLiteral("keyEdefterSorgu"));
    EXPECT_TRUE(asked.isEmpty());
}

// The fake would answer with status 2, which drops a month. The unchanged ids at the end therefore
// also show that no answer was acted on.
TEST_F(EDefterDurumWindow, AnIntegratorOtherThanUyumsoftIsNeverAsked)
{
    FakeHttpService fake;
    QStringList asked;
    serve(fake, 2, QString(), &asked);
    // The window is built anew in each round, after the firm values have changed; the empty code
    // stands for a firm with no integrator chosen.
    for (const char *code : {"ICE", ""}) {
        integrator(QString::fromUtf8(code));
        FrmMuhXMLAlVer w;
        show(w);
        // Placed after the window is shown, so the count covers only what the command itself says,
        // which is nothing.
        qx::ScriptedMessages msgs;
        w.chrome()->MenuEmulateClick(QStringLiteral("keyEdefterSorgu"));
        EXPECT_TRUE(asked.isEmpty()) << code;
        EXPECT_EQ(msgs.count(), 0) << code;
        EXPECT_EQ(w.gridDurum()->rowCount(), 2) << code;
        w.close();
    }
    EXPECT_EQ(recordIds(), QStringList({QStringLiteral("ref-3"), QStringLiteral("ref-4")}));
}

// Two queries against two fakes: the first answers 1 for March, the second 2 for April. The record
// written by the first is the starting point of the second.
TEST_F(EDefterDurumWindow, StatusOneRenewsTheLogAndStatusTwoDropsTheMonth)
{
    integrator(QStringLiteral("UYUMSOFT_KURUM"));
    FakeHttpService fake;
    QStringList asked;
    serve(fake, 1, QStringLiteral("Tarih;Durum\n05.04.2024;Berat alındı"), &asked);
    {
        // The block ends the first window before the second fake is served, so the next window has
        // to load everything from the stored record.
        FrmMuhXMLAlVer w;
        show(w);
        qx::ScriptedMessages msgs;
        emit w.chrome()->BeforeMenuShow();
        EXPECT_TRUE(w.chrome()->menu()->enabled(QStringLiteral("keyEdefterSorgu")));
        w.chrome()->MenuEmulateClick(QStringLiteral("keyEdefterSorgu"));
        ASSERT_EQ(asked.size(), 1);
        // The code UYUMSOFT_KURUM leads to the endpoint "uyumkurumsal", the reference is that of
        // the current row, and the password arrives in its readable form.
        EXPECT_EQ(asked.first(), QStringLiteral("edefter[durum] uyumkurumsal ref-3 p;4ss"));
        EXPECT_EQ(w.logView()->toPlainText(), QStringLiteral("05.04.2024\tBerat alındı"));
        // The text is the message element of the fake's answer; it is shown without an icon and
        // for two seconds.
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown().first().text, QStringLiteral("Sorgu tamamlandı."));
        EXPECT_EQ(msgs.shown().first().icon, int(qx::IconNone));
        EXPECT_EQ(msgs.shown().first().timeoutSeconds, 2);
        w.close();
    }
    EXPECT_EQ(recordIds(), QStringList({QStringLiteral("ref-3"), QStringLiteral("ref-4")}));
    fake.stop();

    FakeHttpService gone;
    // Both fakes write to the same list, so it is emptied for the size check of the second query
    // to count one request.
    asked.clear();
    serve(gone, 2, QString(), &asked);
    FrmMuhXMLAlVer w;
    show(w);
    key(w, Qt::Key_Down);  // April
    qx::ScriptedMessages msgs;
    w.chrome()->MenuEmulateClick(QStringLiteral("keyEdefterSorgu"));
    ASSERT_EQ(asked.size(), 1);
    // The blanks on both sides match the reference as a whole entry part.
    EXPECT_TRUE(asked.first().contains(QStringLiteral(" ref-4 ")));
    EXPECT_EQ(recordIds(), QStringList({QStringLiteral("ref-3")}));
    ASSERT_EQ(w.gridDurum()->rowCount(), 1);
    EXPECT_EQ(w.cGridDurum1()->valueRC(1, QStringLiteral("id")).toString(), QStringLiteral("ref-3"));
    // This window was opened after the first query, so the log of 5 April can only come from the
    // record: status 1 stored the new log and did not just display it.
    EXPECT_EQ(w.logView()->toPlainText(), QStringLiteral("05.04.2024\tBerat alındı")) << "the row left shows its log";
}

// The fake would answer 2, so two months left in the record show, together with the empty list,
// that the command stopped before asking.
TEST_F(EDefterDurumWindow, AQueryWithoutAPasswordShowsTheCommandsMessage)
{
    integrator(QStringLiteral("UYUMSOFT_BILGI"));
    // integrator has already written a password and loaded it into memory. The field is emptied
    // afterwards, and the firm values must be read once more for the window to see that.
    setFirm(2024, QStringLiteral("fld_00_edefterPasswordæ"), QString(), QStringLiteral("TEXT"));
    year_ = mdlQuxorDB::puCn_ado(1);
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
    FakeHttpService fake;
    QStringList asked;
    serve(fake, 2, QString(), &asked);
    FrmMuhXMLAlVer w;
    show(w);
    qx::ScriptedMessages msgs;
    w.chrome()->MenuEmulateClick(QStringLiteral("keyEdefterSorgu"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Şifre Girilmeli!"));
    EXPECT_EQ(recordIds().size(), 2);
}

}  // namespace
