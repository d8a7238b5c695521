#pragma once
// The one module through which the program drives the report engine. It
// keeps one current report: a caller loads a template (FRP_Init), points its
// database component at a connection (FRP_SetADO), sets variables and then
// previews, prints, exports to PDF or mails it. It also builds report
// objects at run time (pages, bands, memos, check boxes, data components)
// for the grid-to-template builder. Each library carries its own state.
//
// Property codes of FRP_SetProp / FRP_GetProp (view codes reach memos and
// check boxes, frame codes their frame):
//   0 name (get) · 1 horizontal alignment · 2 data field · 3 data set ·
//   4 word wrap · 5 vertical alignment · 6 display format text ·
//   7 hide zeros · 8 frame colour · 9 drop shadow · 10 frame sides ·
//   11 shadow colour · 12 shadow width · 13 frame line style ·
//   14 frame line width · 15–18 left, top, width, height ·
//   19 class name (get) · 20 memo text · 21 visible (set) ·
//   22 page orientation (set) · 23 display format kind · 24 fill colour ·
//   25 HTML tags · 26 growing memo. Colours are Long values as the program keeps them (0xBBGGRR).

#include "common/data/mdlDatabaseAdo.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QFont>

#include <functional>
#include <memory>

namespace MdlFastReport {

using ReportPtr = std::shared_ptr<qxr::Report>;
using UserDataPtr = std::shared_ptr<qxr::UserDataSet>;

// The preview window as the driver sees it (the shared preview window
// implements it).
class PreviewForm
{
public:
    virtual ~PreviewForm() = default;
    virtual void setOutline(int size) = 0;
    virtual void setPrintPic(int flag) = 0;
    // Type 2 (engine report), no grid, the report (handed back, possibly
    // replaced), no user data set, output 1 preview.
    virtual void init(int type, ReportPtr &report, const UserDataPtr &userData, bool allDisplayValues,
                      int output) = 0;
    virtual void showModal() = 0;
    [[nodiscard]] virtual bool isPrinted() const = 0;
    virtual void unload() {}
};

// A data set argument: a user data set, a query or table component, or a name.
struct DataSetArg
{
    DataSetArg() = default;
    DataSetArg(std::nullptr_t) {}
    DataSetArg(const UserDataPtr &u) : user(u), name(u ? u->name : QString()) {}
    DataSetArg(qxr::ReportObject *component) : name(component ? component->name : QString()) {}
    DataSetArg(const QString &n) : name(n) {}
    UserDataPtr user;
    QString name;
    [[nodiscard]] bool isEmpty() const { return name.isEmpty(); }
};

// --- report life cycle and data ---------------------------------------------
// -1 when the file is missing, cannot be opened or is empty (nothing
// changes then); 0 loaded; otherwise the engine's error number (1 the file
// is no template), the new report staying current.
long FRP_Init(const QString &templatePath, int outline);
void FRP_NewReport();
void FRP_SetADO(const QString &componentName, const mdlDatabaseAdo::CnArg &connection);
void FRP_SetADOQuery(const QString &componentName, const QString &sql);
void FRP_SetVariable(const QString &name, const QVariant &value);
// A user data set (not yet attached to any report) with the fields "a|b|".
UserDataPtr FRP_AddUserData(const QString &name, const QString &fields);
// True when the preview printed.
bool FRP_ShowReport(int printAsPicture);
// True when the print did NOT succeed (also when the dialog was cancelled).
[[nodiscard]] bool FRP_Print(int showDialog);
// False exported, True failed (the reason in FRP_LastError).
[[nodiscard]] bool FRP_ExportPDF(const QString &path, const ReportPtr &report = nullptr);
// The mail export of one report, leaving the driver's state alone: 0 sent,
// otherwise the engine's error number with its Turkish reason in *error
// (never the password). Without a report only the named file travels.
long FRP_MailReport(const ReportPtr &report, const QString &server, long port, const QString &user,
                    const QString &password, const QString &sender, const QString &recipient, const QString &subject,
                    const QString &message, const QString &attachmentFile, const QString &attachmentName,
                    QString *error = nullptr);
// 0 sent, otherwise the engine's error number (the reason in FRP_LastError).
long FRP_SendMail(const QString &server, long port, const QString &user, const QString &password,
                  const QString &sender, const QString &recipient, const QString &subject, const QString &message,
                  const QString &attachmentFile, const QString &attachmentName, const ReportPtr &report = nullptr);
// The Turkish reason of the last failed export, mail or print ("" after a success).
QString FRP_LastError();

// --- run-time objects ---------------------------------------------------------
qxr::ReportPage *FRP_AddPage(const QString &name);
qxr::ReportBand *FRP_AddPageHeader(const QString &name, qxr::ReportObject *page, int height);
qxr::ReportBand *FRP_AddPageFooter(const QString &name, qxr::ReportObject *page, int height);
qxr::ReportBand *FRP_AddHeader(const QString &name, qxr::ReportObject *page, int top, int height);
qxr::ReportBand *FRP_AddMasterData(const QString &name, qxr::ReportObject *page, const DataSetArg &dataSet, int top,
                                   int height);
qxr::ReportBand *FRP_AddFooter(const QString &name, qxr::ReportObject *page, int top, int height);
qxr::ReportBand *FRP_AddGrpHeader(const QString &name, qxr::ReportObject *page, const QString &condition, int top,
                                  int height, bool flag);
qxr::ReportBand *FRP_AddGrpFooter(const QString &name, qxr::ReportObject *page, int top, int height);
qxr::MemoView *FRP_AddMemo(const QString &name, qxr::ReportObject *band, const QString &text, long alignment,
                           int hAlignment, int left, int top, int width, int height, bool wordWrap);
qxr::CheckBoxView *FRP_AddCheckBox(const QString &name, qxr::ReportObject *band, const DataSetArg &dataSet,
                                   const QString &dataField, int left, int top, int width, int height);
qxr::DatabaseComponent *FRP_AddADODB(const QString &name, const QString &connection);
qxr::QueryComponent *FRP_AddADOQuery(const QString &name, qxr::ReportObject *database, const QString &sql);
qxr::QueryComponent *FRP_AddADOTable(const QString &name, qxr::ReportObject *database, const QString &tableName);
// Registers a function under "WQFunctions"; `call` is its body.
void FRP_AddFunction(const QString &declaration, const QString &description,
                     std::function<QVariant(const QVariantList &)> call = {});

// --- object settings ----------------------------------------------------------
void FRP_SetProp(qxr::ReportObject *object, int code, const QVariant &value);
QVariant FRP_GetProp(qxr::ReportObject *object, int code);
// 1 docked left, 2 docked right, 3 centred.
void FRP_SetAlign(qxr::ReportObject *object, long alignment);
void FRP_ObjMove(qxr::ReportObject *object, int left, int top, int width, int height);
void FRP_MemoSetFont(qxr::ReportObject *memo, const QFont &font);

// --- accessors -------------------------------------------------------------------
void FRP_SetPreviewForm(PreviewForm *form);
PreviewForm *FRP_GetPreviewForm();
void FRP_SetReport(const ReportPtr &report);
ReportPtr FRP_GetReport();
void FRP_SetPreviewOptions(long buttons);
long FRP_GetPreviewOptions();
void FRP_SetLanguageFile(const QString &path);
QString FRP_GetLanguageFile();
void FRP_SetPdfFolder(const QString &folder);
QString FRP_GetPdfFolder();
void FRP_SetPrinter(const QString &printer);
QString FRP_GetPrinter();
// The file name (without folder and extension) of the template FRP_Init loaded.
QString FRP_GetTemplateName();
int FRP_GetOutline();

// --- seams --------------------------------------------------------------------------
// The engine set-up run before each preview (it sets the preview window).
void FRP_SetEngineSetup(std::function<void(int printAsPicture)> setup);
// The print dialog: true when confirmed, with the chosen printer's name.
// Default: the system print dialog.
void FRP_SetPrintDialog(std::function<bool(QString *printerName)> dialog);
// The printer: prints the pages on the named printer ("" the default one)
// and gives the name of the printer used. Default: QPrinter.
void FRP_SetPrintSink(std::function<bool(const qxr::PageList &, const QString &printer, QString *used,
                                         QString *error)> sink);
// Back to the state a library starts with (tests).
void FRP_Reset();

// --- text and file routines -----------------------------------------------------------
[[nodiscard]] bool xxFileIsExist(const QString &path, bool nonEmpty);
QString xxTextConvert(const QString &text, const QString &replacement, const QStringList &items);
[[nodiscard]] bool xxTextIsExist(const QString &text, const QStringList &items);
QString xxDBConStr(const QString &source);
QString xxTextSuffix(const QString &text, bool add, const QString &suffix);
[[nodiscard]] bool xxFileDelete(const QString &path);

}  // namespace MdlFastReport
