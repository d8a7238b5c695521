/*
 * Opens the e-ledger windows and runs the two jobs that have no window here, the VAT status report
 * and the download of the sub-type lists. A window is built on the stack, given its mode, key or
 * side, then loaded, and it runs modally only when load() succeeded. The setters come before
 * load() so that the window can use their values while loading. Results are read from the window
 * object after runModal() returns, so they must be taken before the function ends. Year data comes
 * through connection 1, counterparty cards through connection 4.
 */
#include "isl/ortak/DftrBynGiris.h"

#include "isl/ortak/frmdftbynHzmtMal.h"
#include "isl/ortak/frmdftbynRprEvrkayit.h"
#include "isl/ortak/frmdftbyncari.h"
#include "isl/ortak/frmdftbyndownload.h"
#include "isl/ortak/frmdftbynkira01.h"
#include "isl/ortak/frmdftbynkira02.h"
#include "isl/ortak/frmdftbynwizard01.h"
#include "isl/ortak/frmdftbynupload.h"

#include "isl/ortak/core/DftrBynRapor.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynekayit.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/ReportJob.h"

#include <QtCore/QFileInfo>
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/WindowKit.h"

namespace mdlDftrByn {
namespace {

const QString kTitle = QStringLiteral("Defter-Beyan");

}  // namespace

void gs_xxx_giderGelirNew(QWidget *parent, const ModuleWindow::Module &module)
{
    QX_TRACE("mdlDftrByn", "gs_xxx_giderGelirNew");
    // The check stands before the period window is touched, so a refusal leaves the shared month
    // as it was.
    if (MdlQuxorGenel::gf_str_naceKodlari(mdldftrbynconst::gf_int_moduleKind()).isEmpty()) {
        qx::showMessage(QStringLiteral("mükellef 'Faaliyet Kodu' kontrol edilmeli!"), kTitle, qx::MsgOk, qx::IconExclamation);
        return;
    }
    const ServiceDb::DbRef year(mdlQuxorDB::puCn_ado(1));
    // The remembered month goes into the shared period window first, so that the check below and
    // the register loaded after it start from that month.
    MdlQuxorGenel::MinMaxDate().month = qint16(registerAyi());
    if (!MdlQuxorGenel::MinMaxDateCheck(year, true))
        return;  // the user was told what could not be read
    {
        frmdftbynekayit w(parent, module);
        if (w.load())
            w.runModal();
    }
    // The order matters: the month is saved first because the next line clears it. With March
    // chosen, 3 is stored for the next opening and the shared month then goes to 0, the whole
    // year.
    setRegisterAyi(MdlQuxorGenel::MinMaxDate().month);
    MdlQuxorGenel::MinMaxDate().month = 0;
    (void)MdlQuxorGenel::MinMaxDateCheck(year, true);  // a failure was shown; the ledger reads it again on its next step
}

void gs_xxx_evrKayitNew(QWidget *parent)
{
    frmdftbynRprEvrkayit w(parent);
    if (w.load())
        w.runModal();
}

bool gs_xxx_rprKdvDurum(QWidget *parent, int kind)
{
    QX_TRACE("mdlDftrByn", "gs_xxx_rprKdvDurum");
    const QString templ = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_beyanname/kdv_durum.qxr");
    if (!QFileInfo::exists(templ)) {
        qx::MessageRequest m;
        m.text = QStringLiteral("'") + templ + QStringLiteral("' dosyası bulunamadı.");
        m.icon = qx::IconExclamation;
        m.timeoutSeconds = 2;
        m.source = QStringLiteral("mdlDftrByn");
        qx::showMessage(m);
        return false;
    }
    // A null connection gives an empty database path instead of being dereferenced.
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    job.connection = QStringLiteral("CN01");
    job.database = cn ? cn->path() : QString();
    // Both queries take the same ledger kind; the second argument picks the side, 0 for expense
    // and 1 for income, and must match the data set name beside it.
    job.queries = {{QStringLiteral("rsGider"), DftrBynRapor::kdvDurumSorgu(kind, 0)},
                   {QStringLiteral("rsGelir"), DftrBynRapor::kdvDurumSorgu(kind, 1)}};
    job.variables = {{QStringLiteral("_firma01"), firm("Adı")},
                     {QStringLiteral("_firma02"), firm("Soyadı")},
                     {QStringLiteral("_vergi01"), firm("Vergi Daire")},
                     {QStringLiteral("_vergi02"), firm("Vergi Sicil No")},
                     {QStringLiteral("_year"), QString::number(mdlQuxorDB::puYil_int())},
                     {QStringLiteral("_module"), kind}};
    bool shown = false;
    (void)runReport(job, parent, ReportOutput::Preview, ReportTarget(), &shown);  // a failure was told by the driver
    return shown;
}

bool gf_bln_upload(QWidget *parent, int kind)
{
    frmdftbynupload w(parent);
    w.setUploadSelect(kind);
    if (!w.load())
        return false;
    (void)w.runModal();  // the outcome is the wizard's flag
    return w.isOK();
}

bool gf_bln_download(QWidget *parent, int kind, int mode)
{
    frmdftbyndownload w(parent);
    w.setMeType(mode);
    w.setMeSelect(kind);
    if (!w.load())
        return false;
    (void)w.runModal();  // the outcome is the window's flag
    return w.isOK();
}

void gs_xxx_cariList(QWidget *parent) { (void)gf_scr_cariList(parent, QString(), 0); }  // the plain list chooses nothing

long gf_lng_cariKart(QWidget *parent, long key, const QString &number)
{
    frmdftbyncari w(parent);
    w.setCariType(2);
    w.setRef(key);
    w.setTcknVkn(number);
    if (!w.load())
        return 0;
    (void)w.runModal();  // the outcome is the window's flag
    // The key is read from the window rather than returned from the argument, because a new card
    // comes in with key 0. A card closed without OK gives 0 whatever key was passed.
    return w.isOK() ? w.ref() : 0;
}

std::optional<QHash<QString, QString>> gf_scr_cariList(QWidget *parent, const QString &number, int kind)
{
    frmdftbyncari w(parent);
    w.setCariType(kind);
    w.setTcknVkn(number);
    if (!w.load())
        return std::nullopt;
    (void)w.runModal();  // the outcome is the window's flag
    // Kind 0 gives nothing even after OK, so the plain list never reaches the card query below.
    if (!w.isOK() || kind == 0)
        return std::nullopt;
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(4), QString::fromUtf8("SELECT * FROM [tbl_cariCrdæ] WHERE [fld_00_refæ] = ?"),
                                               {qlonglong(w.ref())});
    if (!r.ok || r.rows.isEmpty()) {
        qx::showMessage(QStringLiteral("Cari kart okunamadı: ") + r.error, kTitle, qx::MsgOk, qx::IconCritical);
        return std::nullopt;
    }
    // Columns and values are matched by position in the first row. The key column is skipped, and
    // a null becomes an empty string, so a caller can't tell null from empty text.
    QHash<QString, QString> out;
    for (int i = 0; i < r.columns.size(); ++i)
        if (r.columns.at(i) != QString::fromUtf8("fld_00_refæ"))
            out.insert(r.columns.at(i), r.rows.first().value(i).isNull() ? QString() : r.rows.first().value(i).toString());
    return out;
}

void gs_xxx_hzmtMal(QWidget *parent, int kind)
{
    frmdftbynHzmtMal w(parent, kind);
    if (w.load())
        (void)w.runModal();  // the list is written as the user works
}

void gs_xxx_sistemDownload(QWidget *)
{
    qx::MessageRequest q;
    q.text = MdlQuxorGenel::APP_message(QStringLiteral("sistemDownloadQuestion"));
    q.title = kTitle;
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    // An empty question text counts as a No: the download does not start without a question shown.
    if (q.text.isEmpty() || qx::showMessage(q) != qx::ResYes)
        return;
    clsDftrByn client;
    client.setModulTip(mdldftrbynconst::gf_int_moduleKind());
    // The handler is set before puInit and the downloads so that errors raised in them can be
    // shown.
    client.setErrorHandler([](const QString &text) {
        (void)qx::Messages(QStringLiteral("mdlDftrByn"), kTitle).say(text, qx::IconExclamation, qx::MsgOk, 0, 5);
    });
    client.puInit(gf_str_smApiKey(), gf_str_smApiSecret(), gf_str_smVergiNo(), gf_str_mukVergiNo());
    client.puSetConnections(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), nullptr);
    {
        // The block limits the busy cursor to the downloads; it is gone before the closing message
        // appears.
        WindowKit::BusyCursor busy;
        // Goods sub-types are the business ledger's alone. Each failure was shown.
        (void)client.puKodListeDownload(2);
        if (client.modulTip() == mdldftrbynconst::KindIsletme)
            (void)client.puKodListeDownload(3);
    }
    if (client.errorCount() == 0)
        (void)qx::Messages(QStringLiteral("mdlDftrByn"), kTitle)
            .say(MdlQuxorGenel::APP_message(QStringLiteral("sistemDownloadOK")), qx::IconInformation, qx::MsgOk, 0, 2);
}

void gs_xxx_kiraList(QWidget *parent)
{
    frmdftbynkira01 w(parent);
    w.setMeType(0);
    if (w.load())
        (void)w.runModal();  // each card saves itself
}

bool gf_bln_otoKira(QWidget *parent)
{
    // 2018 gives false and 2019 opens the window.
    if (mdlQuxorDB::puYil_int() <= 2018)
        return false;
    frmdftbynkira02 w(parent);
    if (w.load())
        (void)w.runModal();  // the run tells its outcome
    // True means only that the year is covered here: it is also returned when load() failed or the
    // user closed the window.
    return true;
}

void gs_xxx_wizardList(QWidget *parent, int side)
{
    frmdftbynwizard01 w(parent);
    w.setWzrdType(0);
    w.setWzrdGdrGlr(side);
    if (w.load())
        (void)w.runModal();  // the list stores each confirmed card
}

}  // namespace mdlDftrByn
