/*
 * Runs the module's main window: a setup record and a menu table feed the base class, and
 * gsMenuYilAyar then adapts the commands to the working year and the firm record. The rest
 * produces the "Kesinti Listesi": prKesintiOld asks for the dates, has the records checked,
 * prepares a work database, shows the report and removes the database again. Each step can end the
 * run, so nothing is prepared before dates and records have passed.
 */
#include "smd/FrmSmd_Ana.h"

#include "smd/SmdMenu.h"
#include "smd/SmdRun.h"
#include "smd/core/MdlSMDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "smd/core/SmdKesinti.h"

#include "common/data/DbConnection.h"
#include "common/helpers/MessageSeam.h"
#include "reports/ReportJob.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/WindowKit.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/services/MdlQuxorGenel_DateDialogs.h"

namespace {

// A free function because its result is an argument of the base constructor, at a time when no
// member of the window may be used yet.
ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmSmd_Ana");
    s.caption = QStringLiteral("Serbest Meslek Defteri");
    s.settingsKey = QStringLiteral("SMDefter\\ana");
    s.moduleKind = 5;
    // The function itself is stored, not its answer, so the right can be asked for when it is
    // needed.
    s.writeRight = &SmdRun::writeRight;
    s.dataGroups = {QStringLiteral("group_aySonu"), QStringLiteral("group_donemsonu")};
    s.expandedGroups = {QStringLiteral("group_genel")};
    s.taxpayerKey = QStringLiteral("menu_mukGuncel");
    s.userReportGroup = QString();
    return s;
}

}  // namespace

FrmSmd_Ana::FrmSmd_Ana(QWidget *parent) : ModuleMainWindow(SmdMenu::table(), setup(), parent)
{
    setProperty("quxorModule", 5);
}

FrmSmd_Ana::~FrmSmd_Ana() = default;

void FrmSmd_Ana::gsMenuYilAyar()
{
    const auto firm = [](const QString &name) { return MdlQuxorGenel::firmValue(name); };
    // The accountant check of the firm record itself: the shared check has
    // no provider bound in a module run and would answer 0 for every firm.
    const int smUser = mdldftrbynconst::gf_int_smUserExists() == 1 || MdlSMDefter::smKullaniciVar(firm) ? 1 : 0;
    // The year, the firm values and the accountant flag together decide the command states. The
    // flag is 1 when either check says yes: a shared answer of 0 with an accountant in the firm
    // record still gives 1.
    const MdlSMDefter::KomutDurumlari k = MdlSMDefter::gsMenuYilAyar(mdlQuxorDB::puYil_int(), firm, smUser);
    komutDurumlari(k.triples);
    setKeyCaption(QStringLiteral("menu_rprstp_new"), k.stopajCaption, k.stopajTooltip);
    // Set after the general states, so the withholding command's own flag has the last word on
    // this key.
    setKeyEnabled(QStringLiteral("menu_rprstp_new"), k.stopajEnabled);
    CtlPanel1->setGroupExpanded(QStringLiteral("group_genel"), true);
}

bool FrmSmd_Ana::prReportDate_bln(QDate &ilk, QDate &son, int helpContext)
{
    MdlWQInputBox::InputXHelpContextID(helpContext);
    // The dialog edits copies, so cancelling leaves the caller's dates untouched. The order of the
    // two dates is not checked here; that is up to the caller.
    QDate a = ilk, b = son;
    if (!MdlQuxorGenel::gf_bln_getDates(a, b, QStringLiteral("Tarih Aralıkları")))
        return false;
    ilk = a;
    son = b;
    return true;
}

int FrmSmd_Ana::prRaporKesintiListeKontrol_lng(ClsMssgHstry &h)
{
    QStringList messages;
    QString error;
    if (!SmdKesinti::kontrol(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(4), &messages, &error))
        messages = {error};  // a check that could not run stops the list too
    // Repeated messages are kept once: A, B, A counts as 2. The returned count covers the whole
    // history object, including entries it held on entry, so callers should pass an empty one.
    for (const QString &m : messages)
        if (!h.mssgExists(m))
            h.mssgAdd(m);
    return h.mssgCount();
}

void FrmSmd_Ana::prKesintiOld()
{
    const auto &w = MdlQuxorGenel::MinMaxDate();
    // The period window's limits are only the suggested range; the dialog may replace both.
    QDate ilk = qx::dateOfDayNumber(w.minDate), son = qx::dateOfDayNumber(w.maxDate);
    if (!prReportDate_bln(ilk, son, 304400))
        return;
    const auto say = [this](const QString &text) {
        qx::MessageRequest m;
        m.text = text;
        m.title = QStringLiteral("Kesinti Listesi");
        m.icon = qx::IconCritical;
        m.source = objectName();
        qx::showMessage(m);
    };
    // Equal dates pass and give a list for a single day.
    if (ilk > son) {
        say(QStringLiteral("Tarih Aralıklarını Kontrol Ediniz!"));
        return;
    }
    ClsMssgHstry h;
    // One message is enough to stop the list. This includes the error of a check that failed to
    // run, which then appears in the message list like any other entry.
    if (prRaporKesintiListeKontrol_lng(h) != 0) {
        say(QStringLiteral("Açıklama kayıtlarında HATA!"));
        h.mssgShowList(QStringLiteral("Kesinti Listesi"));
        return;
    }
    const WindowKit::BusyCursor wait;
    QString error;
    // The result is the path of a work database this method has to remove; an empty path means
    // that the preparation failed and there is nothing to clean up.
    const QString path = SmdKesinti::hazirla(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(4), qint32(qx::dayNumber(ilk)),
                                             qint32(qx::dayNumber(son)), &error);
    if (path.isEmpty()) {
        say(error);
        return;
    }
    const QString templ = chooseReportTemplate(SmdRun::raporModul().templates(QStringLiteral("Smd_KesListe"), false), this);
    // A cancelled template choice skips only the report, not the removal below, so the work
    // database goes in both cases.
    if (!templ.isEmpty()) {
        const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
        ReportJob job;
        job.templatePath = templ;
        job.connection = QStringLiteral("CN01");
        job.database = path;
        job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                         {QStringLiteral("_Firma2"), firm("Soyadı")},
                         {QStringLiteral("_VrgDaire"), firm("Vergi Daire")},
                         {QStringLiteral("_VrgSclNo"), firm("Vergi Sicil No")},
                         {QStringLiteral("_Yil"), QString::number(mdlQuxorDB::puYil_int())},
                         {QStringLiteral("_Tarih1"), ilk.toString(QStringLiteral("dd.MM.yyyy"))},
                         {QStringLiteral("_Tarih2"), son.toString(QStringLiteral("dd.MM.yyyy"))}};
        (void)runReport(job, this);  // the driver told a failure itself
    }
    // The work database goes once the preview closed.
    (void)qx::DbConnection::remove(path, mdlQuxorDB::puCn_ado(1) ? mdlQuxorDB::puCn_ado(1)->engine() : qx::DbEngine::Sqlite);
}

#include "moc_FrmSmd_Ana.cpp"
