/*
 * Routes desktop requests through one process-wide set of replaceable handlers. Each setter swaps
 * its slot and hands back the previous handler, so the caller can restore it later. The ask
 * functions call the installed handler or give a cancelled answer, while opening a document falls
 * back to starting a process. ScriptedDialogs uses the same setters to take over five of the slots
 * for its lifetime.
 */
#include "common/helpers/DialogSeams.h"

#include <QtCore/QProcess>

namespace qx {

namespace {
struct DialogSeamState
{
    FolderDialogHandler folder;
    FileDialogHandler file;
    PrinterHandler printer;
    ClipboardHandler clipboard;
    OpenHandler open;
    ScriptEvaluator script;
    DesktopActionHandler desktop;
    DownloadHandler download;
};
DialogSeamState &dialogSeams()
{
    // Created on the first call, so handlers can be installed during static initialisation of any
    // other file.
    static DialogSeamState s;
    return s;
}
template <class T>
T dialogSeamSwap(T &slot, T handler)
{
    // The old handler is moved out before the slot is overwritten. Passing an empty function
    // uninstalls the handler and brings the default answer back.
    T prev = std::move(slot);
    slot = std::move(handler);
    return prev;
}
}  // namespace

FolderDialogHandler setFolderDialogHandler(FolderDialogHandler h) { return dialogSeamSwap(dialogSeams().folder, std::move(h)); }
FileDialogHandler setFileDialogHandler(FileDialogHandler h) { return dialogSeamSwap(dialogSeams().file, std::move(h)); }
PrinterHandler setPrinterHandler(PrinterHandler h) { return dialogSeamSwap(dialogSeams().printer, std::move(h)); }
ClipboardHandler setClipboardHandler(ClipboardHandler h) { return dialogSeamSwap(dialogSeams().clipboard, std::move(h)); }
OpenHandler setOpenHandler(OpenHandler h) { return dialogSeamSwap(dialogSeams().open, std::move(h)); }
ScriptEvaluator setScriptEvaluator(ScriptEvaluator e) { return dialogSeamSwap(dialogSeams().script, std::move(e)); }
ScriptEvaluator scriptEvaluator() { return dialogSeams().script; }
DesktopActionHandler setDesktopActionHandler(DesktopActionHandler h) { return dialogSeamSwap(dialogSeams().desktop, std::move(h)); }
// False means either that no handler is installed or that the handler itself returned false.
bool desktopAction(const QString &action, const QVariantList &args)
{
    return dialogSeams().desktop ? dialogSeams().desktop(action, args) : false;
}
DownloadHandler setDownloadHandler(DownloadHandler h) { return dialogSeamSwap(dialogSeams().download, std::move(h)); }
DownloadHandler downloadHandler() { return dialogSeams().download; }

QString askFolder(const FolderRequest &r) { return dialogSeams().folder ? dialogSeams().folder(r) : QString(); }
bool askFile(FileRequest &r) { return dialogSeams().file ? dialogSeams().file(r) : false; }
bool askPrinter(PrinterRequest &r) { return dialogSeams().printer ? dialogSeams().printer(r) : false; }
bool putOnClipboard(const QString &text) { return dialogSeams().clipboard ? dialogSeams().clipboard(text) : false; }

// An installed handler has the final word. Without one, true means only that xdg-open was started,
// not that the document opened.
bool openWithDesktop(const QString &pathOrAddress)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    if (dialogSeams().open)
        return dialogSeams().open(pathOrAddress);
    // One argument, no shell: the text can never become a command.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {pathOrAddress});
}

ScriptedDialogs::ScriptedDialogs()
{
    // The handlers capture this, so the object must stay at its address and the destructor must
    // take them out. Nested instances have to end in reverse order, because each one restores the
    // handlers it found.
    prevFolder_ = setFolderDialogHandler([this](const FolderRequest &r) {
        folderRequests.append(r);
        return folders_.isEmpty() ? QString() : folders_.takeFirst();
    });
    prevFile_ = setFileDialogHandler([this](FileRequest &r) {
        // Recorded before fileName is overwritten below, so tests see the name the caller
        // proposed.
        fileRequests.append(r);
        if (files_.isEmpty())
            return false;
        r.fileName = files_.takeFirst();
        // Queueing an empty path scripts a cancel at that point in the sequence.
        return !r.fileName.isEmpty();
    });
    prevPrinter_ = setPrinterHandler([this](PrinterRequest &r) {
        printerRequests.append(r);
        if (printers_.isEmpty())
            return false;
        const PrinterAnswer a = printers_.takeFirst();
        r.printerName = a.name;
        r.copies = a.copies;
        return !a.name.isEmpty();
    });
    // Clipboard and open requests have no answer queue; they are recorded and always succeed.
    prevClipboard_ = setClipboardHandler([this](const QString &t) {
        clipboard.append(t);
        return true;
    });
    prevOpen_ = setOpenHandler([this](const QString &p) {
        opened.append(p);
        return true;
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    setFolderDialogHandler(std::move(prevFolder_));
    setFileDialogHandler(std::move(prevFile_));
    setPrinterHandler(std::move(prevPrinter_));
    setClipboardHandler(std::move(prevClipboard_));
    setOpenHandler(std::move(prevOpen_));
}

}  // namespace qx
