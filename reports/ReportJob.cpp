/*
 * Runs a report through the state that MdlFastReport holds: load the template, bind connection,
 * queries and variables, let the job adjust the loaded report, then send it to one output. The
 * steps act on the report the driver has loaded, so their order matters. A failed output gives
 * false after its reason is told. Messages and questions go through qx::showMessage, and the
 * template choice through a hook that can be replaced.
 */
#include "reports/ReportJob.h"

#include "common/helpers/MessageSeam.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QInputDialog>

namespace {

std::function<QString(QWidget *, const QStringList &)> &chooser()
{
    // Built on first use, so the hook can be set at any time, even from another static's
    // constructor. It starts empty, which leaves the choice to the dialog.
    static std::function<QString(QWidget *, const QStringList &)> fn;
    return fn;
}

// The driver's reason of a failed print, PDF or mail; a print the user
// cancelled is no failure to tell.
bool failed(const QString &fallback)
{
    const QString why = MdlFastReport::FRP_LastError();
    if (why != QStringLiteral("Yazdırma iptal edildi"))
        reportMessage(why.isEmpty() ? fallback : why);
    // The result is false in both cases, so runReport can return `ok || failed(...)` as one
    // expression.
    return false;
}

}  // namespace

void reportMessage(const QString &text, const QString &source)
{
    qx::MessageRequest req;
    req.text = text;
    req.buttons = qx::MsgOk;
    req.icon = qx::IconInformation;
    req.source = source;
    qx::showMessage(req);
}

bool reportQuestion(const QString &title, const QString &text, const QString &source)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = title;
    req.buttons = qx::MsgYesNo;
    req.defaultButton = 1;
    req.icon = qx::IconQuestion;
    req.source = source;
    return qx::showMessage(req) == qx::ResYes;
}

void setReportTemplateChooser(std::function<QString(QWidget *, const QStringList &)> fn) { chooser() = std::move(fn); }
void resetReportJobSeams() { chooser() = nullptr; }

QString chooseReportTemplate(const QStringList &files, QWidget *parent)
{
    if (files.isEmpty()) {
        reportMessage(QStringLiteral("Dosya Bulunamadı!.."));
        return QString();
    }
    if (files.size() == 1)
        return files.front();
    // The hook is asked only for two or more files; an empty list and a single file are settled
    // above without it.
    if (chooser())
        return chooser()(parent, files);
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    bool ok = false;
    const QString pick = QInputDialog::getItem(parent, QStringLiteral("Rapor seçimi"), QStringLiteral("Rapor"), names, 0, false, &ok);
    // The list shows bare file names, so the pick is turned back into its full path by position.
    // Cancel gives an empty string.
    return ok ? files.value(int(names.indexOf(pick))) : QString();
}

bool runReport(const ReportJob &job, QWidget *parent, ReportOutput output, const ReportTarget &target, bool *shown)
{
    // Cleared first, so both early returns below leave it false.
    if (shown)
        *shown = false;
    const long rc = MdlFastReport::FRP_Init(job.templatePath, job.outline);
    // -1 stands for a missing file and is told with the job's own text; any other non-zero code is
    // a template that would not load.
    if (rc == -1) {
        reportMessage(job.missingText.arg(QFileInfo(job.templatePath).fileName()));
        return false;
    }
    if (rc != 0) {
        const QString why = MdlFastReport::FRP_LastError();
        reportMessage(why.isEmpty() ? QStringLiteral("Rapor şablonu yüklenemedi (%1).").arg(rc) : why);
        MdlFastReport::FRP_NewReport();
        return false;
    }
    // From here on the template counts as loaded: a cancelled or failed output still leaves
    // `shown` true.
    if (shown)
        *shown = true;
    MdlFastReport::FRP_SetADO(job.connection, job.database);
    for (const auto &q : job.queries)
        MdlFastReport::FRP_SetADOQuery(q.first, q.second);
    for (const auto &v : job.variables)
        MdlFastReport::FRP_SetVariable(v.first, v.second);
    // Runs after the data is bound and before the output is chosen, so the changes reach all four
    // outputs.
    if (job.adjust)
        if (const MdlFastReport::ReportPtr r = MdlFastReport::FRP_GetReport())
            job.adjust(*r);
    switch (output) {
    case ReportOutput::Preview: {
        FrmWQOnIzle form(parent);
        MdlFastReport::FRP_SetPreviewForm(&form);
        return MdlFastReport::FRP_ShowReport(job.printAsPicture);
    }
    case ReportOutput::Print:
        // The driver answers true when the print did not succeed.
        return !MdlFastReport::FRP_Print(1) || failed(QStringLiteral("Rapor yazdırılamadı."));
    // The PDF export also answers true on failure, like the print, while the mail answers 0 on
    // success.
    case ReportOutput::Pdf:
        return !MdlFastReport::FRP_ExportPDF(target.pdfPath) || failed(QStringLiteral("PDF dosyası yazılamadı."));
    case ReportOutput::Mail:
        return MdlFastReport::FRP_SendMail(target.server, target.port, target.user, target.password, target.sender,
                                           target.recipient, target.subject, target.message, target.attachmentFile,
                                           target.attachmentName) == 0
               || failed(QStringLiteral("E-posta gönderilemedi."));
    }
    return false;
}
