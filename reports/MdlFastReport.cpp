/*
 * Builds, loads, shows, prints, exports and mails reports through one shared state that holds the
 * current report, the preview window, the remembered printer and the last error text. A report
 * becomes current through a template or as an empty one; data, variables and run-time objects are
 * then added to it before an output call. Showing and printing end its life as the current report,
 * while PDF export and mail only drop its prepared pages. Failures come back as return values,
 * with their text kept for FRP_LastError. Callers can bind their own print dialog, print sink and
 * engine setup.
 */
#include "reports/MdlFastReport.h"

#include "common/formats/mdlChlString.h"
#include "common/helpers/mdlTracing.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/SmtpMail.h"
#include "ui/forms/clsPrinters.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>

namespace MdlFastReport {

namespace {

// What the functions share between calls. FRP_Reset puts back exactly these defaults, so a new
// field needs a default value that means "not set".
struct State
{
    // Borrowed, not owned: it is never deleted here. FRP_ShowReport uses it once and then forgets
    // it.
    PreviewForm *preview = nullptr;
    ReportPtr report;
    long previewButtons = 0;
    QString languageFile;
    QString pdfFolder;
    // Empty means nothing chosen yet, a single middle dot means print without asking and without a
    // name, and other text is a printer name. FRP_Print tells these three apart.
    QString printer;
    QString templateName;  // the loaded template's file name, the key of its remembered printer
    int outline = 0;
    QString lastError;
    std::function<void(int)> engineSetup;
    std::function<bool(QString *)> printDialog;
    std::function<bool(const qxr::PageList &, const QString &, QString *, QString *)> printSink;
};

// The state is created on the first call, so it does not depend on the start-up order of other
// globals. Nothing locks it, so the functions belong on one thread.
State &st()
{
    static State s;
    return s;
}

// The hourglass while the engine works; back to normal on every way out.
class BusyCursor
{
public:
    // Without a GUI application there is no cursor to override, so the constructor does nothing
    // then and on_ stays false.
    BusyCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            on_ = true;
        }
    }
    // Qt keeps override cursors on a stack. Only what this object pushed is popped, which lets
    // busy sections nest and leaves a caller's own cursor alone.
    ~BusyCursor()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool on_ = false;
};

// Turns each middle dot into a double quote, so [Liste.·Kod·] becomes [Liste."Kod"]. A real middle
// dot therefore cannot be passed through here. Memo texts and group conditions take this way; a
// text set through FRP_SetProp does not.
QString dotToQuote(QString text)
{
    return text.replace(QChar(0x00B7), QLatin1Char('"'));
}

// The number holds red in the lowest byte, then green, then blue. 33023 is 0x0080FF, which gives
// red 255, green 128 and blue 0. Higher bits are ignored.
QColor colorOfLong(const QVariant &v)
{
    const qint64 c = v.toLongLong();
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The reverse of colorOfLong: red 255, green 128, blue 0 gives 33023. An invalid colour gives 0,
// the same number as black, so a caller that must tell them apart checks isValid first, as
// FRP_GetProp does for the fill.
qint64 longOfColor(const QColor &c)
{
    return c.isValid() ? (qint64(c.blue()) << 16) | (qint64(c.green()) << 8) | qint64(c.red()) : 0;
}

// Shared by the band functions. Anything but a page is refused with nullptr, so callers test the
// result before setting more on it. The page takes ownership of the band; the returned pointer is
// only borrowed from it.
qxr::ReportBand *addBand(qxr::BandKind kind, const QString &name, qxr::ReportObject *page, int top, int height)
{
    if (!page || page->kind() != qxr::ObjectKind::Page)
        return nullptr;
    auto *b = page->add(std::make_unique<qxr::ReportBand>(kind, name));
    b->left = 0;
    b->top = top;
    b->width = 0;
    b->height = height;
    return b;
}

// Attaches a caller's user data set to the current report so that bands and
// fields find it by its name.
QString useDataSet(const DataSetArg &ds)
{
    if (ds.user && st().report)
        st().report->attachDataSet(ds.user->name, ds.user);
    return ds.name;
}

// Printing lays the report out straight onto the printer, page by page; a
// bound print sink takes the pages prepared beforehand.
bool printReport(qxr::Report &report, const QString &printer, QString *used, QString *error)
{
    if (st().printSink) {
        if (!qxr::ReportEngine::prepare(report, true, error))
            return false;
        const bool ok = st().printSink(report.prepared, printer, used, error);
        // The pages are dropped whether or not the sink succeeded; they were prepared for this one
        // call.
        report.prepared.clear();
        return ok;
    }
    BusyCursor busy;
    return qxr::ReportOutput::print(report, printer, QString(), used, error);
}

// False means no choice was made, and printerName is then left as it was by the built-in dialog. A
// bound dialog comes first, so it also works where there is no GUI application.
bool choosePrinter(QString *printerName)
{
    if (st().printDialog)
        return st().printDialog(printerName);
    // A widget dialog needs a GUI application; without one the answer is the same as a cancel.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // The framework's print dialog, for the printer only; the template's own
    // last choice is offered first.
    clsPrinters dialog;
    dialog.setPrinterName(*printerName);
    // The template name is the key under which the dialog finds the earlier choice. It is empty
    // for a report built at run time.
    dialog.setReportName(st().templateName);
    if (!dialog.showPrinter(clsPrinters::NoOutFile | clsPrinters::NoPages | clsPrinters::NoCopies |
                            clsPrinters::NoCollate | clsPrinters::NoPrintMode | clsPrinters::NoOther))
        return false;
    *printerName = dialog.printerName();
    return true;
}

}  // namespace

// ------------------------------------------------------------------ life cycle

long FRP_Init(const QString &templatePath, int outline)
{
    QX_TRACE_ARGS("MdlFastReport", "FRP_Init", gf_str_traceParam("path", templatePath),
                  gf_str_traceParam("outline", outline));
    if (!xxFileIsExist(templatePath, true))
        return -1;
    // Must be set before FRP_NewReport, which reads it to decide on the outline button.
    st().outline = outline;
    FRP_NewReport();
    // Must follow FRP_NewReport, which clears the name.
    st().templateName = QFileInfo(templatePath).completeBaseName();
    QString err;
    if (!qxr::ReportTemplate::load(*st().report, templatePath, &err)) {
        st().lastError = err;
        return 1;
    }
    return 0;
}

// Replaces the current report with an empty one. The old one lives on only if a caller still holds
// its pointer.
void FRP_NewReport()
{
    QX_TRACE("MdlFastReport", "FRP_NewReport");
    auto r = std::make_shared<qxr::Report>();
    r->clear();
    // A language file that is no such XML leaves the preview's texts as they are.
    (void)r->loadLanguageFile(st().languageFile);
    // An outline size above 0 adds bit 64 to the chosen buttons: buttons 3 with outline 200 give
    // 67, with outline 0 they stay 3.
    r->previewButtons = st().previewButtons | (st().outline > 0 ? 64 : 0);
    st().report = r;
    st().templateName.clear();
}

// Points a database component of the current report at another connection. An unknown name, or one
// that belongs to another kind of object, is passed over silently.
void FRP_SetADO(const QString &componentName, const mdlDatabaseAdo::CnArg &connection)
{
    QX_TRACE_ARGS("MdlFastReport", "FRP_SetADO", gf_str_traceParam("name", componentName));
    if (!st().report)
        return;
    qxr::ReportObject *o = st().report->find(componentName);
    if (!o || o->kind() != qxr::ObjectKind::Database)
        return;
    auto *db = static_cast<qxr::DatabaseComponent *>(o);
    bool openedHere = false;
    // The argument may be an open connection or something to open one from; openedHere tells
    // which, and so who has to close it.
    qx::DbConnectionPtr cn = mdlDatabaseAdo::DBCNFromVar(connection, openedHere);
    // The component lets go of its old connection before the new text is set, so the two never
    // mix.
    db->disconnect();
    db->connected = false;
    db->connection.reset();
    db->connectionString = cn ? cn->path() : mdlDatabaseAdo::DBDataSource(connection);
    db->loginPrompt = false;
    // Data sets opened over the old connection must not be read any more, so they are reset before
    // the new one is put in place.
    st().report->resetDataSets();
    if (cn && !openedHere)
        db->connection = cn;  // the caller's own connection, with what it holds open
    // Also true for a connection opened only here: that one proved that the source opens, and the
    // component keeps the path in connectionString and not the connection itself.
    db->connected = cn != nullptr;
    // Only what was opened here is closed; the caller's connection stays open.
    if (openedHere)
        mdlDatabaseAdo::DBCNClose(cn);
}

void FRP_SetADOQuery(const QString &componentName, const QString &sql)
{
    QX_TRACE_ARGS("MdlFastReport", "FRP_SetADOQuery", gf_str_traceParam("name", componentName));
    if (!st().report)
        return;
    qxr::ReportObject *o = st().report->find(componentName);
    if (!o || o->kind() != qxr::ObjectKind::Query)
        return;
    static_cast<qxr::QueryComponent *>(o)->sql = sql;
    // Rows fetched with the former SQL no longer fit, so the data sets start over.
    st().report->resetDataSets();
}

void FRP_SetVariable(const QString &name, const QVariant &value)
{
    if (st().report)
        st().report->setVariable(name, value);
}

// Field names are separated by "|", and one closing separator is allowed: "Kod|Ad|" gives the two
// fields Kod and Ad. The set is not tied to a report yet; that happens when a band, a check box or
// property 3 takes it.
UserDataPtr FRP_AddUserData(const QString &name, const QString &fields)
{
    QString f = fields.trimmed();
    if (f.endsWith(QLatin1Char('|')))
        f.chop(1);
    // Splitting an empty text would give one field with an empty name, so it is turned into an
    // empty list instead.
    QStringList list = f.isEmpty() ? QStringList() : f.split(QLatin1Char('|'));
    auto ds = std::make_shared<qxr::UserDataSet>(list);
    ds->name = name;
    return ds;
}

// Returns true when the user printed from the preview. The window and the report are used up by
// the call, so both must be set again before the next show.
bool FRP_ShowReport(int printAsPicture)
{
    QX_TRACE("MdlFastReport", "FRP_ShowReport");
    // Runs before the window and report are looked at, so the setup can still provide or change
    // them.
    if (st().engineSetup)
        st().engineSetup(printAsPicture);
    PreviewForm *form = st().preview;
    bool printed = false;
    if (form && st().report) {
        form->setOutline(st().outline);
        form->setPrintPic(printAsPicture);
        // The window's init takes the pointer by reference and may change it, so a local copy is
        // handed over and the result is written back.
        ReportPtr r = st().report;
        form->init(2, r, nullptr, false, 1);
        st().report = r;
        form->showModal();
        // Read before unload, so the answer does not depend on what the window keeps after it.
        printed = form->isPrinted();
        form->unload();
    } else {
        st().lastError = form ? QStringLiteral("Gösterilecek rapor yok") : QStringLiteral("Ön izleme penceresi yok");
    }
    st().preview = nullptr;
    st().report.reset();
    st().outline = 0;
    return printed;
}

// Mind the result: true means nothing was printed, the opposite of FRP_ShowReport. The current
// report is released either way, so a second print needs it loaded or set again.
bool FRP_Print(int showDialog)
{
    QX_TRACE("MdlFastReport", "FRP_Print");
    State &s = st();
    bool printed = false;
    if (s.report) {
        QString err;
        s.report->printDialog = showDialog != 0;
        QString printer;
        bool dialog = showDialog != 0;
        // With a remembered name that printer is taken silently. With the middle dot the name
        // stays empty and no dialog comes up.
        if (!dialog) {
            if (s.printer.isEmpty())
                dialog = true;  // nothing chosen yet: the user chooses once
            else if (s.printer != QString(QChar(0x00B7)))
                printer = s.printer;
        }
        bool go = true;
        if (dialog)
            go = choosePrinter(&printer);
        QString used;
        if (go) {
            printed = printReport(*s.report, printer, &used, &err);
            if (!printed)
                s.lastError = err;
        } else if (!go) {
            s.lastError = QStringLiteral("Yazdırma iptal edildi");
        }
        if (printed) {
            s.lastError.clear();
            // Only the choice forced by an empty setting is remembered. A dialog the caller asked
            // for leaves the remembered printer alone, so one special print does not change later
            // ones.
            if (showDialog == 0 && s.printer.isEmpty())
                s.printer = used.isEmpty() ? printer : used;
        }
        s.report->prepared.clear();
    }
    s.report.reset();
    // The outline size belongs to one report; left standing, it would add the outline button to
    // the next one made by FRP_NewReport.
    s.outline = 0;
    return !printed;
}

// Returns true on failure, like FRP_Print. The given report is exported, or the current one when
// none is given, and the current report stays loaded for further outputs.
bool FRP_ExportPDF(const QString &path, const ReportPtr &report)
{
    QX_TRACE_ARGS("MdlFastReport", "FRP_ExportPDF", gf_str_traceParam("path", path));
    BusyCursor busy;
    ReportPtr r = report ? report : st().report;
    QString err;
    // Failure is assumed until the export reports success, so the case without a report needs no
    // extra setting.
    bool failed = true;
    if (!r) {
        err = QStringLiteral("Dışa aktarılacak rapor yok");
    } else if (qxr::ReportOutput::exportPdf(*r, path, QFileInfo(path).completeBaseName(), &err)) {
        failed = false;
    }
    st().lastError = failed ? err : QString();
    if (st().report)
        st().report->prepared.clear();
    return failed;
}

// Returns 0 when sent, 1 when the report could not be prepared, 2 when the attachment file could
// not be read, 3 when the PDF could not be made, and otherwise what the mail sender returned. It
// works on its arguments and leaves the shared state alone, error text included.
long FRP_MailReport(const ReportPtr &report, const QString &server, long port, const QString &user,
                    const QString &password, const QString &sender, const QString &recipient, const QString &subject,
                    const QString &message, const QString &attachmentFile, const QString &attachmentName,
                    QString *error)
{
    BusyCursor busy;
    ReportPtr r = report ? report : std::make_shared<qxr::Report>();
    qxr::MailMessage m;
    m.server = server;
    m.port = port;
    m.user = user;
    // A password kept enciphered in the settings is opened here.
    m.password = mdlChlString::puIsFieldCipher_bln(password)
                     ? mdlChlString::puFieldCrypto_str(password, QString(), QStringLiteral("D"))
                     : password;
    m.sender = sender;
    m.recipient = recipient;
    m.subject = subject;
    m.text = message;
    QString err;
    long rc = 0;
    // A report without pages prepared before it is laid out straight into
    // the attachment; one that follows earlier pages is prepared behind them.
    const bool streamed = r->prepared.isEmpty();
    // The false keeps the pages already prepared, so several reports can be gathered in one PDF.
    if (!streamed && !qxr::ReportEngine::prepare(*r, false, &err)) {
        rc = 1;
    } else {
        if (!attachmentFile.trimmed().isEmpty()) {
            QFile f(attachmentFile);
            if (!f.open(QIODevice::ReadOnly)) {
                rc = 2;
                err = QStringLiteral("'%1' eki okunamadı: %2").arg(attachmentFile, f.errorString());
            } else {
                qxr::MailAttachment a;
                a.name = attachmentName.trimmed().isEmpty() ? QFileInfo(attachmentFile).fileName() : attachmentName;
                a.data = f.readAll();
                // Only PDF files get a type of their own here; other files keep the default of
                // MailAttachment.
                if (a.name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                    a.mimeType = QStringLiteral("application/pdf");
                m.attachments << a;
            }
        }
        // Skipped after a failed file attachment, so the first error is the one reported.
        if (rc == 0 && (streamed || !r->prepared.isEmpty())) {
            qxr::MailAttachment a;
            // attachmentName names the file if there is one, otherwise the PDF. Without a file,
            // "Fatura" gives Fatura.pdf; with a file the report goes as Rapor.pdf and the file
            // bears the given name.
            a.name = attachmentFile.trimmed().isEmpty() && !attachmentName.trimmed().isEmpty()
                         ? xxTextSuffix(attachmentName, true, QStringLiteral(".pdf"))
                         : QStringLiteral("Rapor.pdf");
            a.mimeType = QStringLiteral("application/pdf");
            // Filled while streaming. A report that laid out no pages is left out, and the mail
            // still goes with its text and any file attachment.
            int pages = 0;
            if (!streamed && !qxr::ReportOutput::pdfBytes(r->prepared, &a.data, subject, &err))
                rc = 3;
            else if (streamed && !qxr::ReportOutput::pdfBytes(*r, &a.data, subject, &err, &pages))
                rc = 3;
            else if (!streamed || pages > 0)
                m.attachments << a;
        }
        if (rc == 0)
            rc = qxr::SmtpMail::send(m, &err);
    }
    // Success empties the error text, so an old message does not outlive it.
    if (error)
        *error = rc ? err : QString();
    return rc;
}

long FRP_SendMail(const QString &server, long port, const QString &user, const QString &password,
                  const QString &sender, const QString &recipient, const QString &subject, const QString &message,
                  const QString &attachmentFile, const QString &attachmentName, const ReportPtr &report)
{
    // The password is left out of the trace altogether.
    QX_TRACE_ARGS("MdlFastReport", "FRP_SendMail", gf_str_traceParam("server", server),
                  gf_str_traceParam("port", qlonglong(port)), gf_str_traceParam("user", user),
                  gf_str_traceParam("recipient", recipient));
    // Without any report an empty one is made, and it stays the current report after the call.
    ReportPtr r = report ? report : st().report;
    if (!r) {
        FRP_NewReport();
        r = st().report;
    }
    const long rc = FRP_MailReport(r, server, port, user, password, sender, recipient, subject, message,
                                   attachmentFile, attachmentName, &st().lastError);
    // Clears the current report's pages only; a different report passed in keeps its own prepared
    // pages.
    if (st().report)
        st().report->prepared.clear();
    return rc;
}

QString FRP_LastError()
{
    return st().lastError;
}

// ------------------------------------------------------------------ run-time objects

qxr::ReportPage *FRP_AddPage(const QString &name)
{
    if (!st().report)
        return nullptr;
    qxr::ReportPage *p = st().report->addPage(name);
    p->marginLeft = 10;
    p->marginRight = 10;
    p->marginTop = 10;
    p->marginBottom = 10;
    p->columns = 0;
    return p;
}

qxr::ReportBand *FRP_AddPageHeader(const QString &name, qxr::ReportObject *page, int height)
{
    return addBand(qxr::BandKind::PageHeader, name, page, 0, height);
}

qxr::ReportBand *FRP_AddPageFooter(const QString &name, qxr::ReportObject *page, int height)
{
    return addBand(qxr::BandKind::PageFooter, name, page, 0, height);
}

// The header is repeated on each new page its data runs on to. Group headers leave that choice to
// the caller.
qxr::ReportBand *FRP_AddHeader(const QString &name, qxr::ReportObject *page, int top, int height)
{
    qxr::ReportBand *b = addBand(qxr::BandKind::Header, name, page, top, height);
    if (b)
        b->reprintOnNewPage = true;
    return b;
}

qxr::ReportBand *FRP_AddMasterData(const QString &name, qxr::ReportObject *page, const DataSetArg &dataSet, int top,
                                   int height)
{
    qxr::ReportBand *b = addBand(qxr::BandKind::MasterData, name, page, top, height);
    if (b)
        b->dataSetName = useDataSet(dataSet);
    return b;
}

qxr::ReportBand *FRP_AddFooter(const QString &name, qxr::ReportObject *page, int top, int height)
{
    return addBand(qxr::BandKind::Footer, name, page, top, height);
}

// A new group starts by the condition, whose middle dots become quotes first. The flag decides
// whether the header is repeated on a new page.
qxr::ReportBand *FRP_AddGrpHeader(const QString &name, qxr::ReportObject *page, const QString &condition, int top,
                                  int height, bool flag)
{
    qxr::ReportBand *b = addBand(qxr::BandKind::GroupHeader, name, page, top, height);
    if (b) {
        b->condition = dotToQuote(condition);
        b->reprintOnNewPage = flag;
    }
    return b;
}

qxr::ReportBand *FRP_AddGrpFooter(const QString &name, qxr::ReportObject *page, int top, int height)
{
    return addBand(qxr::BandKind::GroupFooter, name, page, top, height);
}

// Two alignments meet here: hAlignment places the text inside the memo, alignment places the memo
// itself within its band. The band owns the memo, and nullptr comes back when the parent is not a
// band.
qxr::MemoView *FRP_AddMemo(const QString &name, qxr::ReportObject *band, const QString &text, long alignment,
                           int hAlignment, int left, int top, int width, int height, bool wordWrap)
{
    if (!band || band->kind() != qxr::ObjectKind::Band)
        return nullptr;
    auto *m = band->add(std::make_unique<qxr::MemoView>(name));
    m->text = dotToQuote(text);
    m->vAlign = 2;
    m->hAlign = hAlignment;
    m->wordWrap = wordWrap;
    FRP_ObjMove(m, left, top, width, height);
    FRP_SetAlign(m, alignment);
    return m;
}

qxr::CheckBoxView *FRP_AddCheckBox(const QString &name, qxr::ReportObject *band, const DataSetArg &dataSet,
                                   const QString &dataField, int left, int top, int width, int height)
{
    if (!band || band->kind() != qxr::ObjectKind::Band)
        return nullptr;
    auto *c = band->add(std::make_unique<qxr::CheckBoxView>(name));
    c->checkedStyle = 1;
    c->uncheckedStyle = 0;
    // An empty data set or field is not written, so the object keeps its own defaults.
    if (!dataSet.isEmpty())
        c->dataSetName = useDataSet(dataSet);
    if (!dataField.isEmpty())
        c->dataField = dataField;
    FRP_ObjMove(c, left, top, width, height);
    return c;
}

// The connection may be a full connection text or a bare source. When no data source can be read
// out of it, the text is taken as it stands. The component starts unconnected.
qxr::DatabaseComponent *FRP_AddADODB(const QString &name, const QString &connection)
{
    if (!st().report)
        return nullptr;
    auto *d = st().report->add(std::make_unique<qxr::DatabaseComponent>(name));
    d->connectionString = mdlDatabaseAdo::DBDataSource(connection).isEmpty() ? connection
                                                                           : mdlDatabaseAdo::DBDataSource(connection);
    d->loginPrompt = false;
    d->connected = false;
    return d;
}

qxr::QueryComponent *FRP_AddADOQuery(const QString &name, qxr::ReportObject *database, const QString &sql)
{
    if (!st().report)
        return nullptr;
    auto *q = st().report->add(std::make_unique<qxr::QueryComponent>(qxr::ObjectKind::Query, name));
    // The link to the database is a copy of its name, not a pointer, so renaming the database
    // component afterwards breaks it.
    q->databaseName = database ? database->name : QString();
    q->sql = sql;
    return q;
}

qxr::QueryComponent *FRP_AddADOTable(const QString &name, qxr::ReportObject *database, const QString &tableName)
{
    if (!st().report)
        return nullptr;
    auto *q = st().report->add(std::make_unique<qxr::QueryComponent>(qxr::ObjectKind::Table, name));
    q->databaseName = database ? database->name : QString();
    q->tableName = tableName;
    return q;
}

// Without a current report the function is dropped, so the report has to exist first.
void FRP_AddFunction(const QString &declaration, const QString &description,
                     std::function<QVariant(const QVariantList &)> call)
{
    if (st().report)
        st().report->addFunction(declaration, description, QStringLiteral("WQFunctions"), std::move(call));
}

// ------------------------------------------------------------------ settings

void FRP_SetProp(qxr::ReportObject *o, int code, const QVariant &value)
{
    if (!o)
        return;
    auto *view = o->isView() ? static_cast<qxr::ReportView *>(o) : nullptr;
    auto *memo = o->kind() == qxr::ObjectKind::Memo ? static_cast<qxr::MemoView *>(o) : nullptr;
    switch (code) {
    case 1: if (memo) memo->hAlign = value.toInt(); break;
    case 2: if (view) view->dataField = value.toString(); break;
    // Takes either a user data set, which is also attached to the current report, or just the name
    // of a set.
    case 3:
        if (view) {
            if (value.canConvert<UserDataPtr>())
                view->dataSetName = useDataSet(DataSetArg(value.value<UserDataPtr>()));
            else
                view->dataSetName = value.toString();
        }
        break;
    case 4: if (memo) memo->wordWrap = value.toBool(); break;
    case 5: if (memo) memo->vAlign = value.toInt(); break;
    case 6: if (memo) memo->formatText = value.toString(); break;
    case 7: if (memo) memo->hideZeros = value.toBool(); break;
    case 8: if (view) view->frame.color = colorOfLong(value); break;
    case 9: if (view) view->frame.shadow = value.toBool(); break;
    case 10: if (view) view->frame.sides = value.toInt(); break;
    case 11: if (view) view->frame.shadowColor = colorOfLong(value); break;
    case 12: if (view) view->frame.shadowWidth = value.toDouble(); break;
    case 13: if (view) view->frame.style = value.toInt(); break;
    case 14: if (view) view->frame.width = value.toDouble(); break;
    case 15: o->left = value.toDouble(); break;
    case 16: o->top = value.toDouble(); break;
    case 17: o->width = value.toDouble(); break;
    case 18: o->height = value.toDouble(); break;
    case 20: if (memo) memo->text = value.toString(); break;
    case 21: o->visible = value.toBool(); break;
    case 22:
        if (o->kind() == qxr::ObjectKind::Page)
            static_cast<qxr::ReportPage *>(o)->orientation = value.toInt() == 1 ? 1 : 0;
        break;
    case 23: if (memo) memo->formatKind = value.toInt(); break;
    // A null value means no fill at all, while the number 0 means black. The frame colours make no
    // such difference: null gives black there.
    case 24: if (view) view->fill = value.isNull() ? QColor() : colorOfLong(value); break;
    case 25: if (memo) memo->allowHtml = value.toBool(); break;
    case 26: if (memo) memo->stretch = value.toBool(); break;
    default: break;
    }
}

// Reads with the same numbers as FRP_SetProp. A null result means that the object is missing,
// lacks the property or that the code cannot be read; 21 and 22, visibility and orientation, can
// only be set.
QVariant FRP_GetProp(qxr::ReportObject *o, int code)
{
    if (!o)
        return {};
    auto *view = o->isView() ? static_cast<qxr::ReportView *>(o) : nullptr;
    auto *memo = o->kind() == qxr::ObjectKind::Memo ? static_cast<qxr::MemoView *>(o) : nullptr;
    switch (code) {
    case 0: return o->name;
    case 1: return memo ? QVariant(memo->hAlign) : QVariant();
    case 2: return view ? QVariant(view->dataField) : QVariant();
    case 3: return view ? QVariant(view->dataSetName) : QVariant();
    case 4: return memo ? QVariant(memo->wordWrap) : QVariant();
    case 5: return memo ? QVariant(memo->vAlign) : QVariant();
    case 6: return memo ? QVariant(memo->formatText) : QVariant();
    case 7: return memo ? QVariant(memo->hideZeros) : QVariant();
    case 8: return view ? QVariant(longOfColor(view->frame.color)) : QVariant();
    case 9: return view ? QVariant(view->frame.shadow) : QVariant();
    case 10: return view ? QVariant(view->frame.sides) : QVariant();
    case 11: return view ? QVariant(longOfColor(view->frame.shadowColor)) : QVariant();
    case 12: return view ? QVariant(view->frame.shadowWidth) : QVariant();
    case 13: return view ? QVariant(view->frame.style) : QVariant();
    case 14: return view ? QVariant(view->frame.width) : QVariant();
    case 15: return o->left;
    case 16: return o->top;
    case 17: return o->width;
    case 18: return o->height;
    case 19: return o->className();
    case 20: return memo ? QVariant(memo->text) : QVariant();
    case 23: return memo ? QVariant(memo->formatKind) : QVariant();
    // No fill comes back as null, so a value read here can be given back to FRP_SetProp unchanged.
    case 24: return view && view->fill.isValid() ? QVariant(longOfColor(view->fill)) : QVariant();
    case 25: return memo ? QVariant(memo->allowHtml) : QVariant();
    case 26: return memo ? QVariant(memo->stretch) : QVariant();
    default: return {};
    }
}

// Does nothing for objects that are not views, such as bands and pages.
void FRP_SetAlign(qxr::ReportObject *o, long alignment)
{
    if (o && o->isView())
        static_cast<qxr::ReportView *>(o)->align = int(alignment);
}

void FRP_ObjMove(qxr::ReportObject *o, int left, int top, int width, int height)
{
    if (!o)
        return;
    o->left = left;
    o->top = top;
    o->width = width;
    o->height = height;
}

// Copies single attributes rather than the whole font, so whatever else is set on the memo's font
// stays.
void FRP_MemoSetFont(qxr::ReportObject *memo, const QFont &font)
{
    if (!memo || memo->kind() != qxr::ObjectKind::Memo)
        return;
    QFont &f = static_cast<qxr::MemoView *>(memo)->font;
    f.setBold(font.bold());
    f.setItalic(font.italic());
    f.setFamily(font.family());
    // A font sized in pixels reports -1 points; the memo then keeps its own size.
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF());
    f.setStrikeOut(font.strikeOut());
    f.setUnderline(font.underline());
}

// ------------------------------------------------------------------ accessors

void FRP_SetPreviewForm(PreviewForm *form) { st().preview = form; }
PreviewForm *FRP_GetPreviewForm() { return st().preview; }
void FRP_SetReport(const ReportPtr &report) { st().report = report; }
ReportPtr FRP_GetReport() { return st().report; }

// Kept for reports made later and applied at once to the current one.
void FRP_SetPreviewOptions(long buttons)
{
    st().previewButtons = buttons;
    if (st().report)
        st().report->previewButtons = buttons;
}

long FRP_GetPreviewOptions() { return st().previewButtons; }
void FRP_SetLanguageFile(const QString &path) { st().languageFile = path; }
QString FRP_GetLanguageFile() { return st().languageFile; }

void FRP_SetPdfFolder(const QString &folder)
{
    st().pdfFolder = xxTextSuffix(folder, true, QStringLiteral("\\"));
}

QString FRP_GetPdfFolder() { return st().pdfFolder; }
void FRP_SetPrinter(const QString &printer) { st().printer = printer; }
QString FRP_GetPrinter() { return st().printer; }
int FRP_GetOutline() { return st().outline; }

void FRP_SetEngineSetup(std::function<void(int)> setup) { st().engineSetup = std::move(setup); }
QString FRP_GetTemplateName() { return st().templateName; }

void FRP_SetPrintDialog(std::function<bool(QString *)> dialog) { st().printDialog = std::move(dialog); }

void FRP_SetPrintSink(std::function<bool(const qxr::PageList &, const QString &, QString *, QString *)> sink)
{
    st().printSink = std::move(sink);
}

// Drops the current report, the remembered printer and the bound dialog, sink and setup in one
// step. The preview window is only forgotten, not closed.
void FRP_Reset()
{
    st() = State();
}

// ------------------------------------------------------------------ text and files

bool xxFileIsExist(const QString &path, bool nonEmpty)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return !nonEmpty || f.size() > 0;
}

// The items are replaced one after the other, ignoring case, each in the result of the one before.
// With replacement "-" and items "/" and ":", "a/b:c" becomes "a-b-c". An item that occurs in the
// replacement can therefore hit text put in earlier.
QString xxTextConvert(const QString &text, const QString &replacement, const QStringList &items)
{
    QString out = text;
    // An empty item would match between all characters, so it is skipped.
    for (const QString &item : items)
        if (!item.isEmpty())
            out.replace(item, replacement, Qt::CaseInsensitive);
    return out;
}

// True as soon as one item is found, ignoring case. An item with * or ? is a pattern that may
// match anywhere in the text: "a*c" finds "xabcx". Qt's wildcards are made for paths and do not
// run across a slash, so "a*c" does not find "a/c".
bool xxTextIsExist(const QString &text, const QStringList &items)
{
    for (const QString &item : items) {
        if (item.isEmpty())
            continue;
        if (item.contains(QLatin1Char('*')) || item.contains(QLatin1Char('?'))) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                            QLatin1Char('*') + item + QLatin1Char('*'),
                                            QRegularExpression::UnanchoredWildcardConversion),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(text).hasMatch())
                return true;
        } else if (text.contains(item, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString xxDBConStr(const QString &source)
{
    // The data layer's connection text; database files carry no password.
    QString s = source.trimmed();
    // A bare file name gets the key in front, so "stok.db" becomes "Data Source=stok.db"; a text
    // that already has the key in any case is passed on as it is.
    if (!s.contains(QLatin1String("Data Source="), Qt::CaseInsensitive))
        s.prepend(QStringLiteral("Data Source="));
    return mdlDatabaseAdo::DBCNString(s);
}

// Removes one such ending, whatever its case, and adds it again if asked. With ".pdf", "Rapor" and
// "Rapor.PDF" both give "Rapor.pdf" when adding and "Rapor" when not. Blank text stays empty, so
// no name consists of the suffix alone unless the text was the suffix.
QString xxTextSuffix(const QString &text, bool add, const QString &suffix)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive))
        t.chop(suffix.size());
    if (add)
        t += suffix;
    return t;
}

// True only when a file was really removed; a missing file gives false.
bool xxFileDelete(const QString &path)
{
    return !path.isEmpty() && QFile::remove(path);
}

}  // namespace MdlFastReport
