#pragma once
// What the helpers ask of the desktop but cannot do without widgets: folder and
// file choosers, printer choice, the clipboard, opening a document with its
// program, evaluating a script expression. The window layer installs handlers;
// without one each call gives its "cancelled" answer. Tests answer the dialogs
// with ScriptedDialogs, so no test ever waits on a window.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

namespace qx {

struct FolderRequest
{
    QObject *owner = nullptr;
    QString initialFolder;
    QString title;
    bool newStyle = true;
};
// The chosen folder; "" when cancelled.
using FolderDialogHandler = std::function<QString(const FolderRequest &)>;
FolderDialogHandler setFolderDialogHandler(FolderDialogHandler handler);
QString askFolder(const FolderRequest &request);

struct FileRequest
{
    QObject *owner = nullptr;
    QString fileName;       // proposed name; the chosen path on success
    int mode = 0;           // 0 open, 1 save
    QString filter;         // "Text|*.txt|All|*.*"
    QString initialFolder;
};
// True when a file was chosen (request.fileName holds it).
using FileDialogHandler = std::function<bool(FileRequest &)>;
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);
[[nodiscard]] bool askFile(FileRequest &request);

struct PrinterRequest
{
    QString printerName;  // preselected; the chosen one on success
    int copies = 1;
    int flags = 0;
    bool makeCurrentOnly = false;  // no dialog: make the named printer the current one
};
using PrinterHandler = std::function<bool(PrinterRequest &)>;
PrinterHandler setPrinterHandler(PrinterHandler handler);
[[nodiscard]] bool askPrinter(PrinterRequest &request);

using ClipboardHandler = std::function<bool(const QString &)>;
ClipboardHandler setClipboardHandler(ClipboardHandler handler);
[[nodiscard]] bool putOnClipboard(const QString &text);

// Opens a file, folder or address with the desktop's default program. The
// default runs "xdg-open" with the path as its single argument (no shell).
using OpenHandler = std::function<bool(const QString &)>;
OpenHandler setOpenHandler(OpenHandler handler);
[[nodiscard]] bool openWithDesktop(const QString &pathOrAddress);

// Evaluates a script expression; on failure returns Empty and sets *error.
using ScriptEvaluator = std::function<QVariant(const QString &expression, QString *error)>;
ScriptEvaluator setScriptEvaluator(ScriptEvaluator evaluator);
ScriptEvaluator scriptEvaluator();

// Test hook: while alive, folder, file and printer dialogs are recorded and
// answered from the queues (then as cancelled); clipboard texts and opened
// paths are recorded.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void answerFolder(const QString &folder) { folders_.append(folder); }
    void answerFile(const QString &path) { files_.append(path); }
    void answerPrinter(const QString &name, int copies = 1) { printers_.append({name, copies}); }

    QList<FolderRequest> folderRequests;
    QList<FileRequest> fileRequests;
    QList<PrinterRequest> printerRequests;
    QStringList clipboard;
    QStringList opened;

private:
    struct PrinterAnswer { QString name; int copies; };
    QStringList folders_;
    QStringList files_;
    QList<PrinterAnswer> printers_;
    FolderDialogHandler prevFolder_;
    FileDialogHandler prevFile_;
    PrinterHandler prevPrinter_;
    ClipboardHandler prevClipboard_;
    OpenHandler prevOpen_;
};

}  // namespace qx

namespace qx {

// Window actions the helpers forward to the window layer: "trayStart" (window,
// tip), "trayStop" (window), "foreground" (window), "zorder" (window, after),
// "focus" (window), "showDesktop". Returns false when nobody handles it.
using DesktopActionHandler = std::function<bool(const QString &action, const QVariantList &args)>;
DesktopActionHandler setDesktopActionHandler(DesktopActionHandler handler);
[[nodiscard]] bool desktopAction(const QString &action, const QVariantList &args = {});

// Downloads an address to a local file (the web layer installs it); 0 on success.
using DownloadHandler = std::function<long(const QString &address, const QString &localFile)>;
DownloadHandler setDownloadHandler(DownloadHandler handler);
DownloadHandler downloadHandler();

}  // namespace qx
